#pragma once
// The choice of strengthen materials: which experience-giving items, and how many of each, bring the gained
// experience closest to a wanted total. Every call works on its own sources (one per item type, the counts of
// all its bag records summed), so shared item records are never written, a source giving no experience is left
// out, and the chosen units are split over the records that hold them.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "features/items/Module_Equip.h"

namespace items {

// A source of experience: what one unit gives, the units held, the units chosen so far.
class IExp {
public:
    virtual ~IExp() = default;
    virtual uint32_t gainExp() const = 0;
    virtual uint32_t ownNum() const = 0;
    virtual int32_t useNum() const = 0;
    virtual void useNum(int32_t value) = 0;
};

// The source of one item type, made for one choice.
class ExpSource : public IExp {
public:
    ExpSource(uint16_t type, uint32_t gain, uint32_t own) : itemTypeId(type), m_gain(gain), m_own(own) {}
    uint16_t itemTypeId = 0;
    uint32_t gainExp() const override { return m_gain; }
    uint32_t ownNum() const override { return m_own; }
    int32_t useNum() const override { return m_use; }
    void useNum(int32_t value) override { m_use = value; }
    void AddOwn(uint32_t n) { m_own += n; }

private:
    uint32_t m_gain = 0, m_own = 0;
    int32_t m_use = 0;
};

using ExpList = std::vector<std::shared_ptr<IExp>>;
// Bag records and the units to use of each, in the order of the caller's list.
using ExpChoice = std::vector<std::pair<PItemPtr, int32_t>>;

class ExpUtil {
public:
    // The choice: each chosen source carries its count in useNum. Sources giving no experience are skipped.
    static ExpList GetValidExps(const ExpList& exps, uint32_t totalExp);
    static ExpList GetValidExps(const ItemList& items, uint32_t totalExp);
    // One source per item type with a definition and experience, in first-seen order, holding the summed counts.
    static std::vector<std::shared_ptr<ExpSource>> GetExpsList(const ItemList& datas);
    // The choice on the records: each chosen type's units spread over its records in order, none beyond a record's
    // count.
    static ExpChoice GetValidPItems(const ItemList& exps, uint32_t totalExp);
    // One step: the source whose use misses `totalExp` by the least (the first one on ties), and its count.
    static std::pair<std::shared_ptr<IExp>, int32_t> GetNearestIExp(const ExpList& exps, int32_t totalExp);
};

// The developer check: a random pick of strengthen materials, the choice for `totalExp`, written to the log.
class ExpTest {
public:
    uint32_t totalExp = 1234;
    void Calc() const;
};

}  // namespace items
