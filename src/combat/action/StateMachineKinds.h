#pragma once
// The kinds of move set, each read from its own table: hit reactions, off-hand weapon actions and
// the actions of creatures outside combat. They add no fields; their class tells a state's kind.
#include <map>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"

namespace action {

class StateMachineInfoOff : public StateMachineInfo {
public:
    Kind kind() const override { return Kind::Off; }
};

class StateMachineInfoPassive : public StateMachineInfo {
public:
    Kind kind() const override { return Kind::Passive; }
};

class StateMachineInfoSimple : public StateMachineInfo {
public:
    Kind kind() const override { return Kind::Simple; }
    void InitializeOnce() override;

    // Row ID -> the voice files of its states, built when the table loads.
    static std::map<int32_t, std::vector<std::string>>& soundsDic();
};

class StateMachineInfosOff : public boot::ConfigOf<StateMachineInfoOff> {};
class StateMachineInfosPassive : public boot::ConfigOf<StateMachineInfoPassive> {};
class StateMachineInfosSimple : public boot::ConfigOf<StateMachineInfoSimple> {};

}  // namespace action
