#pragma once

#include "engine/Component.h"
#include "engine/Scene.h"

namespace vorlane {

/// Base of a component that is reached through `T::Instance()` and made on first use.
/// One that a scene brings along is used as it is, and ends with that scene.
template <class T>
class Singleton : public Component {
public:
    static constexpr bool kCloneCopiesFields = false;

    /// The known instance, else the first active one in the scene, else a new one that outlives scenes.
    [[gnu::always_inline]] static Ref<T> Instance() {
        if (!instance) [[unlikely]] {
            FindOrCreate();
        }
        return instance;
    }

    /// The known instance, or an empty Ref. Never makes one.
    static Ref<T> Existing() { return instance; }

private:
    static void FindOrCreate() {
        instance = Scene::Find<T>();
        if (instance) return;

        const Ref<T> created = Scene::AddPersistent<T>({});
        created->node->SetName(created->ClassName());
        instance = created;
    }

    static constinit inline Ref<T> instance;
};

/// Base of the lasting managers: the first instance outlives every scene, and a later one destroys its node.
/// A class that overrides OnCreate calls this one first, and stops if it `IsDestroyed()` then.
template <class T>
class SingletonGameObject : public Singleton<T> {
public:
    void OnCreate() override {
        if (Singleton<T>::Instance() == this) {
            this->node->KeepAcrossScenes();
        } else {
            this->node->Destroy();
        }
    }
};

}  // namespace vorlane
