#pragma once

namespace vorlane {

/// The one T of the process, made on first use and never destroyed, so that it can still be used from the
/// destructors of other statics.
template <class T>
T& Lasting() {
    static T* const instance = new T();
    return *instance;
}

}  // namespace vorlane
