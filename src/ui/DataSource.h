#pragma once
// The list data source of the pooled list view. So far only what the utilities read of it: the count of records and
// the record at an index; the list view, its cells and the editing operations join it with the UI framework.
#include <memory>
#include <vector>

namespace ui {

template <class T>
class DataSource {
public:
    DataSource() = default;
    explicit DataSource(std::shared_ptr<std::vector<T>> list) : m_list(std::move(list)) {}

    // The list is shared with the caller, who may edit it in place.
    void SetItems(std::shared_ptr<std::vector<T>> list) { m_list = std::move(list); }
    int count() const { return m_list ? static_cast<int>(m_list->size()) : 0; }
    // The record, or the type's default value when the index is out of range.
    T GetItem(int index) const {
        if (!m_list || index < 0 || index >= count()) return T{};
        return (*m_list)[static_cast<std::size_t>(index)];
    }

private:
    std::shared_ptr<std::vector<T>> m_list;
};

}  // namespace ui
