#pragma once
// What the pet screens share: the pet list row, the grade caption, and the two pet selections over a list view
// (one pet for the pet window, up to a count for the training dispatch).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "features/pet/PetInfo.h"
#include "features/records/PetUpGradeInfo.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"

namespace pet {

using PetPtr = std::shared_ptr<PetInfo>;
using PetList = std::vector<PetPtr>;

struct GradeInfoExpend {
    // The grade's quality name (text 60000 at grade - 1) and the Roman numeral of the star count (Ⅰ to Ⅸ).
    static std::string CombineGradeName(const PetUpGradeInfo::UpGradeInfo* rInfo, int32_t star);
};

// A row of a pet list: name, level, lock, marks, mood, icon and quality, found below the row by path.
struct PetItemBehavior {
    static void SetData(const std::shared_ptr<engine::GameObject>& row, const PetInfo& rInfo);
    static void SetSelectState(const std::shared_ptr<engine::GameObject>& row, bool bSelect);
};

class PetSelectModuleBase {
public:
    using Node = std::shared_ptr<engine::RectTransform>;
    using OnSelectHandle = std::function<void(const PetPtr& pet, const Node& row)>;

    virtual ~PetSelectModuleBase() = default;

    std::shared_ptr<ui::ScrollView> scrollView;
    OnSelectHandle onSelectCallBack;
    bool setDefault = false;

    void Initalize(const PetList& rList) { ResetDataSource(rList); }
    // A new list: the first row the view fills becomes the default again.
    void ResetDataSource(const PetList& pets);
    // Replaces the entry of the same pet and redraws its row.
    void SetItem(const PetPtr& rInfo);
    void UpdateItems();
    virtual void UnInitalize() {}
    const PetList& items() const { return *m_items; }

protected:
    virtual void OnClick(const Node& node, const PetPtr& data);
    virtual void OnSetData(const Node& node, const PetPtr& data);
    virtual void SetDefault(const Node& t, const PetPtr& rPetInfo) = 0;

    std::shared_ptr<PetList> m_items = std::make_shared<PetList>();
    std::unique_ptr<ui::DataSource<PetPtr>> m_dataSource;
};

class PetSelectModule : public PetSelectModuleBase {
public:
    PetPtr selectInfo;

    static std::unique_ptr<PetSelectModule> Create(const std::shared_ptr<ui::ScrollView>& view,
                                                   OnSelectHandle onSelect);
    // Selects an owned pet of the list: its row becomes current and, once filled, the default selection.
    void Watch(int32_t petId);

protected:
    void OnClick(const Node& node, const PetPtr& data) override;
    void OnSetData(const Node& node, const PetPtr& data) override;
    void SetDefault(const Node& t, const PetPtr& rPetInfo) override;
};

class PetSelectMultiModule : public PetSelectModuleBase {
public:
    static constexpr int32_t kBusyText = 235, kBusyIndex = 23;

    PetList SelectList;
    int32_t Max = 0;

    static std::unique_ptr<PetSelectMultiModule> Create(const std::shared_ptr<ui::ScrollView>& view,
                                                        OnSelectHandle onSelect, int32_t rMax);
    // The pre-selected pets (empty entries skipped, at most Max), then the list.
    void Initalize(const PetList& rList, const PetList& selectPet);
    void UnInitalize() override { SelectList.clear(); }
    bool Selected(const PetPtr& pet) const;

protected:
    void OnClick(const Node& node, const PetPtr& data) override;
    void OnSetData(const Node& node, const PetPtr& data) override;
    void SetDefault(const Node&, const PetPtr&) override {}
};

}  // namespace pet
