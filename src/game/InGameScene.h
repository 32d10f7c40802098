#pragma once

namespace vorlane {

/// Builds the battle scene, "InGame". The account and the tables are loaded by then.
void BuildInGameScene();

}  // namespace vorlane
