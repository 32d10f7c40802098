#pragma once

#include <gmock/gmock.h>

#include "base/Format.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/Tables.h"
#include "support/BattleTest.h"
#include "widgets/Button.h"

namespace vorlane {

/// For the maps, the lobbies and the result popup: prepare the account, then call EnterBattle.
class StagesTest : public BareBattleTest {
protected:
    static UIStageReward& Result() { return *UIStageReward::Instance; }

    /// Makes that the best stage, and the one being played.
    static void Reach(int stageKey) {
        Account().SetBestStage(stageKey);
        Account().GameStage = stageKey;
    }

    /// Makes the hero far too strong for the first floors and stages.
    static void Overpower() {
        for (const auto upgrade : {UPGRADE_TYPE::ATTACK, UPGRADE_TYPE::HP, UPGRADE_TYPE::DEFENSE}) {
            Account().StatList.at(ToInt(upgrade)) = 20'000;
        }
    }

    static int& Tickets(TICKET_TYPE type, int index = 0) {
        return Account().TicketDic[ToInt(type)].at(index)->TicketCount;
    }

    static bool PlayToResult(double seconds = 150) {
        return RunUntil([] { return Result().IsOpen(); }, seconds);
    }

    static bool IsEnabled(Ref<UIPopup> popup, std::string_view buttonName) {
        return popup->node->FindDeep(buttonName)->Get<Button>()->IsInteractable();
    }

    /// Saves the screen, lying and upright.
    static void Shots(const std::string& name) {
        RunSeconds(0.3);
        Shot(name);
        Resize(720, 1600);
        Shot(name + "-upright");
        Resize(1280, 720);
    }
};

}  // namespace vorlane
