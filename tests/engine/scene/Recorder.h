/*
 * Turns lifecycle callbacks into text entries of the form label:call, such as r:Awake, so a test
 * can check which calls came and in what order. The journal is held through a shared pointer, so
 * it can still be read once the component is gone.
 */
#pragma once
// A component that writes every lifecycle call into a shared journal.
#include <memory>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    Recorder() = default;
    // The copy takes over the journal pointer, so source and copy write into one list.
    Recorder(const Recorder&) = default;

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::string label = "r";
    int value = 0;
    std::weak_ptr<engine::GameObject> target;  // re-pointed on instancing

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void OnCloned(const engine::CloneMap& map) override { map.Remap(target); }

private:
    void Note(const char* what) { journal->push_back(label + ":" + what); }
};

}  // namespace enginetest
