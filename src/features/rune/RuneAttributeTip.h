#pragma once
// One rune detail card of the overlay's rune tip: the rune's cell with its stars, its name, "+level", its random
// attributes, the suit's two- and four-piece lines (lit from the worn suit counts only on the worn rune's card)
// and the lock toggle, which writes through to the server. The card's parts are found by path at every fill; a
// card that lacks one leaves that part out.
#include <cstdint>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace net {
struct PItem;
}

namespace rune {

struct RuneAttributeTip {
    static constexpr int32_t kAttributeText = 212, kRuneText = 209, kPublicText = 200;

    // Fills the card; nothing for a rune without an item record.
    static void SetAttrInfo(const std::shared_ptr<engine::GameObject>& card, const std::shared_ptr<net::PItem>& item,
                            bool isEquip);
    // One row per random attribute: the rows past them hidden.
    static void RefreshChildrenAttribute(const std::shared_ptr<engine::GameObject>& grid,
                                         const std::shared_ptr<net::PItem>& item);
    // The two suit lines of a suit; nothing without its suit row.
    static void ShowSuiteWords(uint32_t suite, const std::shared_ptr<engine::Text>& twoText,
                               const std::shared_ptr<engine::Text>& fourText, bool isTwo, bool isFour,
                               bool isInBigShowPanel);
    // The lock mark and caption, and the toggle's one listener, which sends the lock request.
    static void SetLock(const std::shared_ptr<engine::GameObject>& card, const std::shared_ptr<net::PItem>& item);
};

}  // namespace rune
