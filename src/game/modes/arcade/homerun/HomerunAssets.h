#pragma once

#include <string_view>

namespace vorlane {

struct Shader;

/// The derby's own assets that are made in code: its shaders, the bat and the crowd's materials. The stadium's models
/// and pictures are written by the build from data/art/stadium; the pumpkin lantern is the seasonal prop of the maps.
class HomerunAssets {
public:
    static constexpr std::string_view PumpkinPath = "Event/Halloween/hw_pumpkin_lantern";
    static constexpr std::string_view BatPath = "Model/Characters/Costume/RH_CH_COS_Pumpkin/RH_CH_COS_Pumpkin_W";
    static constexpr std::string_view StadiumShaderName = "MiniGame/homerun/stadium";
    static constexpr std::string_view StageUnlitShaderName = "MiniGame/mg_stage_unlit";

    /// Makes them known; calling it again changes nothing.
    static void Install();

    /// Null until installed.
    static const Shader* StadiumShader();
    static const Shader* StadiumBlendedShader();
    static const Shader* StageUnlitShader();
};

}  // namespace vorlane
