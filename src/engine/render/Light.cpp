#include "engine/render/Light.h"

#include "engine/render/ActiveList.h"

namespace vorlane {

void Light::OnEnable() {
    ActiveList<Light>::Add(this);
}

void Light::OnDisable() {
    ActiveList<Light>::Remove(this);
}

Environment& Environment::Current() {
    static Environment environment;
    return environment;
}

}  // namespace vorlane
