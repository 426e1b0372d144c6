#pragma once
// An item or role attribute as a UI row shows it: its name (text table 299 by attribute ID) and its value, rounded
// and formatted by kind (ratios and IDs 9 to 13 as percentages with two decimals, ID 16 as it stands, the rest as
// whole numbers, halves to even); the difference of two attributes; and the attribute changes between two items
// for a comparison panel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "features/records/ItemAttachAttr.h"

namespace engine {
class Text;
}
namespace net {
struct PItem;
struct PItemAttachAttr;
}  // namespace net

namespace player {

class AttributeForShow {
public:
    static constexpr int32_t kNames = 299;

    AttributeForShow() = default;
    explicit AttributeForShow(std::shared_ptr<items::ItemAttachAttr> attribute) : Attribute(std::move(attribute)) {}
    void SetAttribute(std::shared_ptr<items::ItemAttachAttr> attribute) { Attribute = std::move(attribute); }

    std::shared_ptr<items::ItemAttachAttr> Attribute;

    double Value() const;
    std::string TypeString() const;
    std::string ValueString() const;
    std::string ToString() const;

    // Through one shared instance (not re-entrant); "" for none.
    static std::string TypeString(const std::shared_ptr<items::ItemAttachAttr>& attribute);
    static std::string ValueString(const std::shared_ptr<items::ItemAttachAttr>& attribute);
    static std::string TypeString(const std::shared_ptr<net::PItemAttachAttr>& attribute);
    static std::string ValueString(const std::shared_ptr<net::PItemAttachAttr>& attribute);

    // a's ID and kind with a's shown value minus b's; none when either is missing or they differ in ID or kind.
    friend std::shared_ptr<AttributeForShow> operator-(const std::shared_ptr<AttributeForShow>& a,
                                                       const std::shared_ptr<AttributeForShow>& b);

private:
    bool IsRatio() const;
    static AttributeForShow& s_afs();
};

// A name and a value text bound to an attribute.
class AttributeBinder {
public:
    std::shared_ptr<engine::Text> name, value;
    void Bind(const AttributeForShow& attribute);
    void Bind(const std::shared_ptr<net::PItemAttachAttr>& attribute);
    void Bind(const std::shared_ptr<items::ItemAttachAttr>& attribute);
    void Dispose() {}
};

// A growth row: the name on its own object, the value on its child "left_txt".
class AttributeGrowDisplay : public engine::Component {
    ENGINE_COMPONENT(AttributeGrowDisplay)
public:
    AttributeGrowDisplay() = default;
    AttributeGrowDisplay(const AttributeGrowDisplay& o) : engine::Component(o) {}
    void Awake() override;
    void Init(const std::shared_ptr<net::PItemAttachAttr>& attribute);

    std::shared_ptr<engine::Text> attributeName, leftValue;
};

// One attribute before and after, percentages scaled to per cent.
struct AttributePreviewDetail {
    uint16_t id = 0;
    double oldValue = 0, newValue = 0;

    AttributePreviewDetail() = default;
    explicit AttributePreviewDetail(uint16_t attributeId) : id(attributeId) {}
    AttributePreviewDetail(uint16_t attributeId, double oldV, double newV);
    void FixPercentAttribute();

    // The fixed attributes of both items (ori's first), pairs where both are 0 or less skipped, then the insoul
    // element bonus; empty when either item is missing.
    static std::vector<AttributePreviewDetail> GetAllChangeAttributes(const std::shared_ptr<net::PItem>& ori,
                                                                      const std::shared_ptr<net::PItem>& other);
};

// A list of attributes with more appended.
struct BaseAttribute {
    std::vector<std::shared_ptr<items::ItemAttachAttr>> attributes;
    friend std::vector<std::shared_ptr<items::ItemAttachAttr>> operator+(
        const BaseAttribute& a, const std::vector<std::shared_ptr<items::ItemAttachAttr>>& addition);
};

}  // namespace player
