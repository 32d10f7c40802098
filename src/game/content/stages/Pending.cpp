// Neutral bodies of classes that are declared but not built yet.

#include "platform/Preferences.h"

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane
