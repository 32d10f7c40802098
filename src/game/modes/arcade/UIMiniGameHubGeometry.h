#pragma once

#include "engine/Math.h"

namespace vorlane {

/// Where the pieces of the hub stand in one turn of the screen. The hub builds its landscape design once and moves
/// its pieces to the upright one and back as the screen turns, so that no text goes under 16 units upright.
struct HubGeometry {
    Vec2 window;
    // The row of tabs.
    float tabY, tabWidth, tabHeight, tabStep;
    // The cards: their row's place, and each card's size by the number of cards shown.
    float cardY, cardRowStep;
    int cardColumns;  ///< 0: all in one row.
    float cardWidth, cardHeight, thumbSize, thumbX, nameWidth, nameX;
    int nameFont;
    // Everything under the cards moves down by a row of cards that is added (upright only).
    float statusY, badgesY, badgeWidth, badgeX;
    float contentWidth;
    // The games view's control guide, for a ticketed game and for the derby.
    float manualY, manualHeight, manualTicketY, manualTicketHeight, manualImageX, manualImageSize, manualTextX,
        manualTextWidth;
    // The result card.
    float resultY, resultHeight, resultScoreY, resultCandyY, resultDailyY, resultDailyWidth;
    float candyIconX, candyLabelX, candyLabelWidth, derbyIconX, derbyLabelX, derbyLabelWidth;
    int resultDailyFont, derbyCandyFont;
    // The ranking: its rows, and the daily header above them.
    float rowTop, rowStep, rowHeight, dailyRowTop, dailyRowStep, dailyRowHeight;
    float medalX, rankX, rankWidth, nameColumnX, nameColumnWidth, scoreX, scoreWidth;
    int rowFont;
    // The feedback line, above the tickets for a ticketed game on the games view.
    float footerY, footerHeight, footerTicketY, footerTicketHeight;
    float ticketsY, buttonsY;
    // The game's viewport: where it plays, how large, and where its live rank stands.
    float hostY, hostPlayY, hostScale;
    Vec2 liveRank;
    // The goal's gauge.
    float progressY, progressWidth;
};

}  // namespace vorlane
