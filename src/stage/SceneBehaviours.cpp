/*
 * Gives configured scene behaviours their run step and typed reads of their parameters. The
 * constructor copies the configuration, HandleBehaviour passes the object to its callback, and the
 * accessors decode integers, text or a vector from that copy on demand. Transport and trigger
 * behaviours also cache decoded values, so a later change to the copy does not reach a value
 * already cached.
 */
#include "stage/SceneBehaviours.h"

#include "config_xml/ConfigExtendedMethods.h"
#include "core/Logger.h"
#include "util/Collections.h"
#include "util/Util.h"

namespace stage {

SSceneBehaviourBase::SSceneBehaviourBase(const SceneEventInfo::SceneBehaviour* b, Callback c, std::string e)
    : eventName(std::move(e)), callback(std::move(c)) {
    if (b) behaviour = *b;
    else core::Logger::LogError("create SceneBehaviourBase error ,behaviour data is null");
}

void SSceneBehaviourBase::HandleBehaviour() {
    // shared_from_this needs a shared_ptr to own this object already; on a stack or uniquely owned
    // instance it throws std::bad_weak_ptr.
    if (callback) callback(shared_from_this());
}

int32_t SSceneBehaviourBase::GetIntValue(int index) const {
    // The 0 returned here also makes GetBoolValue false and sends delayTime to its default.
    if (!behaviour || !behaviour->parameters) return 0;
    return util::CollectionMethods::GetValue(&*behaviour->parameters, index);
}

std::string SSceneBehaviourBase::GetStringValue() const {
    return behaviour ? behaviour->strParam.value_or("") : std::string();
}

engine::Vector4 SSceneBehaviourBase::GetVecValue() const {
    return behaviour ? behaviour->vecParam : engine::Vector4{0, 0, 0, 0};
}

std::string SSceneBehaviourBase::ToString() const {
    const std::string detail =
        behaviour ? configxml::ConfigExtendedMethods::ToXml(*behaviour, "", 1, false) : std::string();
    return util::Util::Format("[{0}] : detail {1} is called", std::string(className()), detail);
}

int32_t STransportSceneBehaviour::delayTime() const {
    if (!m_delayTime) {
        const int32_t d = GetIntValue(3);
        m_delayTime = d < 1 ? 1000 : d;
    }
    return *m_delayTime;
}

std::string STransportSceneBehaviour::state() const {
    if (!m_state) {
        std::string s = GetStringValue();
        m_state = s.empty() ? std::string("StateStand") : s;
    }
    return *m_state;
}

void SCreateTriggerBehaviour::state(int32_t value) {
    if (behaviour && behaviour->parameters && behaviour->parameters->size() > 1) (*behaviour->parameters)[1] = value;
}

engine::Vector4 SCreateTriggerBehaviour::range() {
    const auto zero = [](const engine::Vector4& v) { return v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0; };
    if (zero(m_range)) m_range = GetVecValue();
    // Only a missing width and height together trigger the fallback: (3, 0, 4, 0) is returned
    // unchanged. The stored 1 and 2 keep later calls from logging again.
    if (zero(m_range) || (m_range.z == 0 && m_range.w == 0)) {
        core::Logger::LogError("{0} is invalid behaviour", ToString());
        m_range = engine::Vector4{m_range.x, m_range.y, 1, 2};
    }
    return m_range;
}

void SCreateTriggerBehaviour::SplitEffects() {
    const std::string text = GetStringValue();
    // A non-empty active effect marks the split as done; text starting with ';' is therefore split
    // again on each call, with the same result.
    if (!m_activeEffect.empty() || text.empty()) return;
    const auto pos = text.find(';');
    m_activeEffect = text.substr(0, pos);
    // For "a;b;c" pos is 1 and the next ';' is at 3, so one character, "b", is taken and the rest
    // ignored. Without a second ';' the count is huge and substr stops at the end.
    m_inactiveEffect =
        pos == std::string::npos ? std::string() : text.substr(pos + 1, text.find(';', pos + 1) - pos - 1);
}

std::string SCreateTriggerBehaviour::activeState() {
    SplitEffects();
    return m_activeEffect;
}

std::string SCreateTriggerBehaviour::inactiveEffect() {
    SplitEffects();
    return m_inactiveEffect;
}

}  // namespace stage
