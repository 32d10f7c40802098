#pragma once

namespace vorlane::art {

/// Lets Resources make every template of this layer on demand. It reads no recipe until one is asked for.
void InstallArt();

}  // namespace vorlane::art
