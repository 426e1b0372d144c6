#pragma once
// The move set of a creature: its action states with their frame events, hit effects and
// weapon binds. Data only; the state machine gives it behaviour. A record of the action state
// machine (namespace action) kept with the launch's config records, since the global constants
// (GeneralConfigInfo) hold its effect records.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/SlantingThrowData.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/Vector.h"
#include "engine/math/Vector.h"

namespace action {

template <class T>
using OptList = std::optional<std::vector<T>>;

class StateMachineInfo : public boot::ConfigItem {
public:
    struct AttackBox {
#define AttackBoxType_LIST(X) X(None, 0) X(Box, 1) X(Sphere, 2) X(Count, 3)
        CORE_ENUM_IN_CLASS(AttackBoxType, int32_t, AttackBoxType_LIST)

        AttackBoxType type = AttackBoxType::None;
        core::Vector3_ start;
        core::Vector3_ size;
        int32_t attackInfo = 0;
        int32_t bulletAttackInfo = 0;

        static const AttackBox& empty() {
            static const AttackBox box{};
            return box;
        }
        bool isEmpty() const { return type == AttackBoxType::None; }
        // Keeps Box and Sphere; any other number is None.
        void ParseType(int32_t t) { type = (t == 1 || t == 2) ? static_cast<AttackBoxType>(t) : AttackBoxType::None; }

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("start", start);
            v("size", size);
            v("attackInfo", attackInfo);
            v("bulletAttackInfo", bulletAttackInfo);
        }
    };

    struct Section {
        int32_t startFrame = 0;
        AttackBox attackBox;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("attackBox", attackBox);
        }
    };

    struct Invisible {
        int32_t startFrame = 0;
        bool invisible = false;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("invisible", invisible);
        }
    };

    struct Weak {
        int32_t startFrame = 0;
        bool weak = false;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("weak", weak);
        }
    };

    struct RimLight {
        int32_t startFrame = 0;
        bool disable = false;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("disable", disable);
        }
    };

    struct DarkScreen {
        int32_t startFrame = 0;
        float alpha = 0;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("alpha", alpha);
        }
    };

    struct Buff {
        int32_t startFrame = 0;
        int32_t buff = 0;
        int32_t duration = 0;
        double rate = 0;  // 0 (or 1 and more): always applied
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("buff", buff);
            v("duration", duration);
            v("rate", rate);
        }
    };

    struct Effect {
        bool markedHit = false;
        int32_t itemID = 0;
        int32_t startFrame = 0;
        std::string effect;
        std::string spawnAt;
        bool self = false, interrupt = false, follow = false, syncRotation = false, inherit = false;
        engine::Vector3 offset, scale, rotation;

        bool isEmpty() const { return startFrame < 0; }
        // An effect without an asset name never plays.
        void Initialize() {
            if (effect.empty()) startFrame = -1;
        }
        static const Effect& empty() {
            static const Effect e = [] {
                Effect x;
                x.startFrame = -1;
                return x;
            }();
            return e;
        }
        template <class V>
        void Fields(V& v) {
            v("<markedHit>", markedHit);
            v("itemID", itemID);
            v("startFrame", startFrame);
            v("effect", effect);
            v("spawnAt", spawnAt);
            v("self", self);
            v("interrupt", interrupt);
            v("follow", follow);
            v("syncRotation", syncRotation);
            v("inherit", inherit);
            v("offset", offset);
            v("scale", scale);
            v("rotation", rotation);
        }
    };

    struct FlyingEffect {
        int32_t startFrame = 0;
        int32_t effect = 0;
        std::string spawnAt;
        core::Vector3_ direction;
        double velocity = 0, acceleration = 0;
        core::Vector3_ offset;
        engine::Vector3 scale, rotation;

        bool isEmpty() const { return startFrame < 0; }
        static const FlyingEffect& empty() {
            static const FlyingEffect e = [] {
                FlyingEffect x;
                x.startFrame = -1;
                return x;
            }();
            return e;
        }
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("effect", effect);
            v("spawnAt", spawnAt);
            v("direction", direction);
            v("velocity", velocity);
            v("acceleration", acceleration);
            v("offset", offset);
            v("scale", scale);
            v("rotation", rotation);
        }
    };

    // An effect that flies from one creature to another when released.
    struct FollowTargetEffect {
#define FollowTriggerType_LIST(X) X(None, 0) X(ComboBreak, 1)
        CORE_ENUM_IN_CLASS(TriggerType, int32_t, FollowTriggerType_LIST)
#define FollowTargetDivision_LIST(X) X(Owner, 0) X(OwnerPet, 1) X(Target, 2) X(TargetPet, 3)
        CORE_ENUM_IN_CLASS(TargetDivision, int32_t, FollowTargetDivision_LIST)

        int32_t startFrame = 0;
        std::string effect, spawnAt;
        engine::Vector3 scale, rotation;
        TriggerType triggerType = TriggerType::None;
        bool randomPosition = false;
        TargetDivision initBind = TargetDivision::Owner, targetBind = TargetDivision::Owner;
        view::SlantingThrowData motionData;

        bool isEmpty() const { return startFrame < 0; }
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("effect", effect);
            v("spawnAt", spawnAt);
            v("scale", scale);
            v("rotation", rotation);
            v("triggerType", triggerType);
            v("randomPosition", randomPosition);
            v("initBind", initBind);
            v("targetBind", targetBind);
            v("motionData", motionData);
        }
    };

    struct SingleSound {
        bool isEmpty_ = false;
        int32_t proto = 0;  // character class
        bool isVoice = false;
        std::optional<std::string> sound;
        int32_t weight = 0;

        bool isEmpty() const { return isEmpty_; }
        static const SingleSound& empty() {
            static const SingleSound s = [] {
                SingleSound x;
                x.isEmpty_ = true;
                return x;
            }();
            return s;
        }
        template <class V>
        void Fields(V& v) {
            v("<isEmpty>", isEmpty_);
            v("proto", proto);
            v("isVoice", isVoice);
            v("sound", sound);
            v("weight", weight);
        }
    };

    class SoundEffect {
    public:
        // The playable files of one character class, each weight replaced by the running total.
        struct SoundGroup {
            int32_t proto = 0;
            std::vector<SingleSound> validSounds;        // from sounds (gender 1)
            std::vector<SingleSound> validFemaleSounds;  // from femaleSounds (any other gender)
            int32_t weight = 0;                          // total of validSounds
            int32_t femaleWeight = 0;                    // total of validFemaleSounds
            bool isEmpty = true;                         // validSounds is empty
        };
        static constexpr int32_t kProtoCount = 10;  // character classes 0..9

        // Prepares the effect at load: rate 0 becomes 1, missing lists empty ones, both lists
        // sorted by weight, and the groups of every class built anew.
        void Initialize();
        // One file for that class and gender, drawn with the engine's random number (sounds take
        // no part in lock-step); SingleSound::empty() when nothing plays.
        const SingleSound& SelectSound(int32_t proto, int32_t gender) const;
        // The same with the draw w in [0, 1] given.
        const SingleSound& SelectSound(double w, int32_t proto, int32_t gender) const;
        bool IsEmpty(int32_t proto, int32_t gender) const;
        // Appends the file names of the class's list for the gender.
        std::vector<std::string>& GetAllAssets(std::vector<std::string>& list, int32_t proto, int32_t gender) const;

        bool isEmpty_ = false;
        int32_t startFrame = 0;
        int32_t overrideType = 0;
        double rate = 0;
        OptList<SingleSound> sounds;
        OptList<SingleSound> femaleSounds;
        bool checkGender = false, checkProto = false, interrupt = false, global = false, isVoice = false;
        std::shared_ptr<std::map<int32_t, SoundGroup>> m_sounds = std::make_shared<std::map<int32_t, SoundGroup>>();

        bool isEmpty() const { return isEmpty_; }
        // The group of the class (class 0 without checkProto), or none.
        const SoundGroup* Group(int32_t proto) const;
        // The list for the gender: the gender-1 list for gender 1 or without checkGender.
        const std::vector<SingleSound>& List(const SoundGroup& group, int32_t gender, int32_t* total = nullptr) const;
        static const std::shared_ptr<SoundEffect>& empty() {
            static const std::shared_ptr<SoundEffect> e = [] {
                auto x = std::make_shared<SoundEffect>();
                x->isEmpty_ = true;
                return x;
            }();
            return e;
        }
        template <class V>
        void Fields(V& v) {
            v("<isEmpty>", isEmpty_);
            v("startFrame", startFrame);
            v("overrideType", overrideType);
            v("rate", rate);
            v("sounds", sounds);
            v("femaleSounds", femaleSounds);
            v("checkGender", checkGender);
            v("checkProto", checkProto);
            v("interrupt", interrupt);
            v("global", global);
            v("isVoice", isVoice);
            v("m_sounds", m_sounds, core::kFieldPrivate);
        }
    };

    struct CameraShake {
        int32_t startFrame = 0, shakeID = 0;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("shakeID", shakeID);
        }
    };

    struct WeaponBind {
        int32_t startFrame = 0, index = 0, bindID = 0;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("index", index);
            v("bindID", bindID);
        }
    };

    struct HideWeapon {
        int32_t startFrame = 0;
        bool hide = false;
        template <class V>
        void Fields(V& v) {
            v("startFrame", startFrame);
            v("hide", hide);
        }
    };

    // One action state.
    class StateDetail {
    public:
        int32_t ID = 0;
        std::string state, animation;
        int32_t level = 0;
        double damageMul = 0;
        OptList<Section> sections;
        OptList<Invisible> invisibles;
        OptList<Weak> weaks;
        OptList<Buff> buffs;
        OptList<Effect> effects;
        OptList<FlyingEffect> flyingEffects;
        OptList<std::shared_ptr<SoundEffect>> soundEffects;
        OptList<CameraShake> cameraShakes;
        OptList<WeaponBind> weaponBinds;
        OptList<HideWeapon> hideWeapons;
        OptList<DarkScreen> darkScreens;
        OptList<RimLight> rimLights;
        engine::Vector3 tough;
        engine::Vector2 ethereal, passiveEthereal, invincible;
        engine::Vector3 animMotion;
        int32_t exitFrame = 0, ignoreFrame = 0, landingFrame = 0, moveBreakFrame = 0, layDownTime = 0, coolDown = 0;
        double fatalRadius = 0;
        bool noDefaultTrans = false;
        int32_t catchState = 0;
        OptList<int32_t> ignoreCatchPosGroups;
        bool ignoreElementTrigger = false;
        double trackDistance = 0;
        bool ignoreTough = false, preventTurn = false, ignoreAttackSpeed = false, showOffweapon = false,
             hideShadow = false, disableSpringManager = false, execution = false, ultimate = false;
        OptList<std::string> __overrideParams;
        bool hasAttackBox = false;
        int32_t hash = 0;
        bool valid = false;
        int32_t groupMask = 0;

        // Prepares the detail after loading; `parent` is the owning move set's ID (below 1 for a
        // detail combined from overrides, which keeps its level and damage multiplier).
        void Initialize(int32_t parent);

        // A deep copy: the frame-event lists and the sound effects are copied, not shared.
        std::shared_ptr<StateDetail> Clone() const {
            auto copy = std::make_shared<StateDetail>(*this);
            if (copy->soundEffects)
                for (auto& s : *copy->soundEffects)
                    if (s) s = std::make_shared<SoundEffect>(*s);
            return copy;
        }

        template <class V>
        void Fields(V& v) {
            v("ID", ID);
            v("state", state);
            v("animation", animation);
            v("level", level);
            v("damageMul", damageMul);
            v("sections", sections);
            v("invisibles", invisibles);
            v("weaks", weaks);
            v("buffs", buffs);
            v("effects", effects);
            v("flyingEffects", flyingEffects);
            v("soundEffects", soundEffects);
            v("cameraShakes", cameraShakes);
            v("weaponBinds", weaponBinds);
            v("hideWeapons", hideWeapons);
            v("darkScreens", darkScreens);
            v("rimLights", rimLights);
            v("tough", tough);
            v("ethereal", ethereal);
            v("passiveEthereal", passiveEthereal);
            v("invincible", invincible);
            v("animMotion", animMotion);
            v("exitFrame", exitFrame);
            v("ignoreFrame", ignoreFrame);
            v("landingFrame", landingFrame);
            v("moveBreakFrame", moveBreakFrame);
            v("layDownTime", layDownTime);
            v("coolDown", coolDown);
            v("fatalRadius", fatalRadius);
            v("noDefaultTrans", noDefaultTrans);
            v("catchState", catchState);
            v("ignoreCatchPosGroups", ignoreCatchPosGroups);
            v("ignoreElementTrigger", ignoreElementTrigger);
            v("trackDistance", trackDistance);
            v("ignoreTough", ignoreTough);
            v("preventTurn", preventTurn);
            v("ignoreAttackSpeed", ignoreAttackSpeed);
            v("showOffweapon", showOffweapon);
            v("hideShadow", hideShadow);
            v("disableSpringManager", disableSpringManager);
            v("execution", execution);
            v("ultimate", ultimate);
            v("__overrideParams", __overrideParams);
            v("<hasAttackBox>", hasAttackBox);
            v("<hash>", hash);
            v("<valid>", valid);
            v("<groupMask>", groupMask);
        }
    };

    // The kind of move set: the class of the table it came from.
    enum class Kind { Normal, Off, Passive, Simple };
    virtual Kind kind() const { return Kind::Normal; }

    std::string name;
    std::vector<std::shared_ptr<StateDetail>> states;
    int32_t transitionGroup = 0;
    int32_t aiTransitionGroup = 0;
    int32_t passiveGroup = 0;
    std::vector<Effect> hitEffects;
    std::vector<WeaponBind> defaultWeaponBinds, passiveWeaponBinds, offWeaponBinds;

    void Initialize() override;

    // The first detail of that ID or name, or null.
    std::shared_ptr<StateDetail> GetState(int32_t id) const;
    std::shared_ptr<StateDetail> GetState(const std::string& stateName) const;
    // The box of the 1-based section of the detail at `stateIndex`; the empty box when out of range.
    const AttackBox& GetAttackBox(int32_t stateIndex, int32_t section) const;
    // Whether some transition of the row's group from `state` (or from any state) takes `key`.
    bool StateAcceptInput(int32_t state, int32_t key) const;

    static const std::shared_ptr<StateDetail>& emptyState();
    static const std::shared_ptr<StateDetail>& layDownState();
    static const std::shared_ptr<StateMachineInfo>& empty();
    // A shared lay-down detail (ID 999) for a move set of that kind and ID without its own.
    static std::shared_ptr<StateDetail> GetDefaultLaydownState(Kind type, int32_t parent);
    static void ClearDefaultLaydownStates();

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("states", states);
        v("transitionGroup", transitionGroup);
        v("aiTransitionGroup", aiTransitionGroup);
        v("passiveGroup", passiveGroup);
        v("hitEffects", hitEffects);
        v("defaultWeaponBinds", defaultWeaponBinds);
        v("passiveWeaponBinds", passiveWeaponBinds);
        v("offWeaponBinds", offWeaponBinds);
        ConfigItem::Fields(v);
    }
};

// A state and its level.
struct StateLevel {
    std::string state;
    int32_t level = 0;
    template <class V>
    void Fields(V& v) {
        v("state", state);
        v("level", level);
    }
};

class StateMachineInfos : public boot::ConfigOf<StateMachineInfo> {};

}  // namespace action
