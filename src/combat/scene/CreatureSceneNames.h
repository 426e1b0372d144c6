/*
 * Fills numbers into the name patterns kept on Creature, or picks one of its fixed node names. The
 * functions are static and keep no state, so a name depends on the arguments alone.
 */
#pragma once
// The asset and node names a creature's scene binding derives from weapon, gender, class and morph.
#include <cstdint>
#include <string>

#include "combat/creature/Creature.h"
#include "core/text/Format.h"

namespace combat {

struct CreatureSceneNames {
    static std::string GetAnimatorNameSimple(int32_t weaponID, int32_t gender) {
        return util::FormatFunctions::Format(Creature::ANIMATOR_NAME_SIMPLE, weaponID, gender);
    }
    // Weapons from MAX_WEAPON_ID on have one animator for both genders.
    static std::string GetAnimatorName(int32_t weaponID, int32_t gender) {
        return util::FormatFunctions::Format(Creature::ANIMATOR_NAME, weaponID,
                                             weaponID >= Creature::MAX_WEAPON_ID ? 1 : gender);
    }
    static std::string GetAnimatorName(int32_t weaponID, int32_t gender, bool simple) {
        // The shared animator from MAX_WEAPON_ID on belongs to the full name; the simple name
        // takes the gender as given.
        return simple ? GetAnimatorNameSimple(weaponID, gender) : GetAnimatorName(weaponID, gender);
    }
    static std::string GetHairNodeName(int32_t gender) {
        // Genders other than 0 and 1 give an empty name.
        return gender == 0 ? Creature::HAIR_NODE_FEMALE : gender == 1 ? Creature::HAIR_NODE_MALE : "";
    }
    static std::string GetMorphNodeName(int32_t morph) {
        // The range check must come before the cast, since a negative morph would become a huge
        // index.
        return morph >= 0 && morph < 2 ? Creature::MORPH_NODE_NAMES[static_cast<std::size_t>(morph)] : "";
    }
    static std::string GetClassAvatarName(int32_t vocation) {
        return util::FormatFunctions::Format(Creature::AVATAR_NAME, vocation);
    }
    static std::string GetStaticAvatarBox(int32_t id) {
        return util::FormatFunctions::Format(Creature::STATIC_AVATA_BOX, id);
    }
};

}  // namespace combat
