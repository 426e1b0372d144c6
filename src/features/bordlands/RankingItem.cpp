/*
 * Fills one ranking row from a PRank record. Of finds or adds the component on a row; the first
 * RefreshItem looks up the child nodes and keeps them, and later calls only switch objects and
 * rewrite texts, so a row can be refilled for another player.
 */
#include "features/bordlands/RankingItem.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "net/messages/Records.h"
#include "ui/Parts.h"

namespace bordlands {

namespace {

using ui::Child;
std::shared_ptr<engine::Text> TextAt(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = Child(root, path);
    return go ? go->GetComponent<engine::Text>() : nullptr;
}
using ui::SetText;

}  // namespace

std::shared_ptr<RankingItem> RankingItem::Of(const std::shared_ptr<engine::GameObject>& row) {
    if (!row) return nullptr;
    auto item = row->GetComponent<RankingItem>();
    return item ? item : row->AddComponent<RankingItem>();
}

void RankingItem::IniteCompent() {
    const auto row = gameObject();
    firstPerson = Child(row, "rankingNumber/first");
    secondPerson = Child(row, "rankingNumber/second");
    thirdPerson = Child(row, "rankingNumber/third");
    otherPerson = Child(row, "rankingNumber/other");
    rankings = {firstPerson, secondPerson, thirdPerson, otherPerson};
    levelIcion = Child(row, "level_icon");
    name_text = TextAt(row, "name_text");
    integral_text = TextAt(row, "integral_text");
    union_text = TextAt(row, "union_text");
    isInited = true;
}

void RankingItem::RefreshItem(const net::PRank& p) {
    if (!isInited) IniteCompent();
    // Rank 2 lights the second object and hides the other three; rank 0 lights none. The fourth
    // slot matches rank 4 alone, so the block after the loop switches it on again for, say, rank 7
    // and writes the number.
    for (std::size_t j = 0; j < rankings.size(); ++j)
        if (rankings[j]) rankings[j]->SetActive(static_cast<int32_t>(j) + 1 == p.rank);
    if (p.rank >= 4 && otherPerson) {
        otherPerson->SetActive(true);
        SetText(TextAt(otherPerson, "number"), std::to_string(p.rank));
    }
    if (levelIcion) {
        // A danLv of 3 shows the third child; 0 or a value past the last child hides them all.
        const auto t = levelIcion->transform();
        for (int32_t k = 0; t && k < t->childCount(); ++k)
            if (const auto icon = t->GetChild(k)) icon->gameObject()->SetActive(k + 1 == p.danLv);
    }
    SetText(name_text, p.name);
    SetText(integral_text, std::to_string(p.score));
    SetText(union_text, p.guild);
}

}  // namespace bordlands
