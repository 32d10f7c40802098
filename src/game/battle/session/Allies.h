#pragma once

/// Puts the party's companions on the field. A companion that is not in the party is never hidden, and never shown.
namespace vorlane::Allies {

bool IsMercenaryHidden();
bool IsPetHidden();
/// The actor and its tags.
void ShowMercenary();
/// The model, the actor, its buff marker and its tags.
void ShowPet();

}  // namespace vorlane::Allies
