#pragma once
// Connects a list or an array of records to a ScrollView: the view's count, the binding of its cells to records,
// clicks reported with the record clicked, and edits that keep the view current.
//
// The source is a list (`std::shared_ptr<std::vector<T>>`, shared with the caller and edited in place) or an
// array (`DataSource<T>::Array`: edited in place while its length stays, replaced by a resized copy when it
// changes, so the caller's array keeps its length). Records compare with ==, so shared records by identity.
// A data source may die before its view: the callbacks it installed then do nothing.
#include <cxxabi.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Logger.h"
#include "engine/scene/Object.h"
#include "ui/toolkit/ScrollView.h"

namespace ui {

template <class T>
class DataSource {
public:
    using List = std::shared_ptr<std::vector<T>>;
    struct Array {
        std::shared_ptr<std::vector<T>> items;
    };
    using Node = std::shared_ptr<engine::RectTransform>;
    using EventHandler = std::function<void(const Node& node, const T& data)>;

    DataSource() = default;
    explicit DataSource(List list) { m_list = std::move(list); }
    DataSource(List list, const std::shared_ptr<ScrollView>& view, EventHandler onSetData = {},
               EventHandler onClick = {})
        : m_onSetData(std::move(onSetData)), m_onClick(std::move(onClick)) {
        m_list = list ? std::move(list) : nullptr;
        if (!m_list) m_array = std::make_shared<std::vector<T>>();
        Install(view);
    }
    DataSource(Array array, const std::shared_ptr<ScrollView>& view, EventHandler onSetData = {},
               EventHandler onClick = {})
        : m_onSetData(std::move(onSetData)), m_onClick(std::move(onClick)) {
        m_array = array.items ? std::move(array.items) : std::make_shared<std::vector<T>>();
        Install(view);
    }
    // A source of any other kind is logged and used as an empty array; an empty `source` is an empty array.
    DataSource(const std::any& source, const std::shared_ptr<ScrollView>& view, EventHandler onSetData = {},
               EventHandler onClick = {})
        : m_onSetData(std::move(onSetData)), m_onClick(std::move(onClick)) {
        if (!Take(source) && source.has_value())
            core::Logger::LogError("Invalid data source [" + TypeName(source.type()) +
                                   "], data source should be List or Array.");
        Install(view);
    }
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    ~DataSource() { *m_self = nullptr; }

    std::shared_ptr<ScrollView> view() const { return m_view.lock(); }
    int count() const {
        if (m_list) return static_cast<int>(m_list->size());
        if (m_array) return static_cast<int>(m_array->size());
        return 0;
    }
    // The record, or the type's default value when the index is out of range.
    T GetItem(int index) const {
        const auto* items = Items();
        if (!items || index < 0 || index >= static_cast<int>(items->size())) return T{};
        return (*items)[static_cast<size_t>(index)];
    }
    // Replaces a record in range and rebinds its cell.
    void SetItem(const T& item, int index) {
        auto* items = Items();
        if (!items || index < 0 || index >= static_cast<int>(items->size())) return;
        (*items)[static_cast<size_t>(index)] = item;
        if (auto v = view()) v->UpdateData(index);
    }

    void AddItem(const T& item, bool repeat = false) { _AddItem(item, -1, repeat); }
    void AddItem(const T& item, int index, bool repeat) { _AddItem(item, index, repeat); }

    // Removes the first equal record. For int records RemoveItem(n) is the index form, as in the original
    // overloads; RemoveRecord removes by value for every type.
    void RemoveItem(const T& item) requires(!std::is_same_v<T, int>) { RemoveRecord(item); }
    void RemoveRecord(const T& item) {
        if (m_list) {
            auto it = std::find(m_list->begin(), m_list->end(), item);
            if (it != m_list->end()) m_list->erase(it);
        } else if (m_array) {
            auto it = std::find(m_array->begin(), m_array->end(), item);
            if (it != m_array->end()) {
                RemoveAt(static_cast<int>(it - m_array->begin()));
                return;
            }
        }
        UpdateItems();
    }
    // An index out of range means the last record.
    void RemoveAt(int index) {
        if (m_list) {
            if (m_list->empty()) {
                core::Logger::LogWarning("DataSource: nothing to remove from an empty list.");
            } else {
                if (index < 0 || index >= static_cast<int>(m_list->size()))
                    index = static_cast<int>(m_list->size()) - 1;
                m_list->erase(m_list->begin() + index);
            }
        } else if (m_array && !m_array->empty()) {
            if (index < 0 || index >= static_cast<int>(m_array->size())) index = static_cast<int>(m_array->size()) - 1;
            auto resized = std::make_shared<std::vector<T>>(*m_array);
            resized->erase(resized->begin() + index);
            m_array = std::move(resized);
        }
        UpdateItems();
    }
    void RemoveItem(int index) { RemoveAt(index); }
    void RemoveItem(int startIndex, int runCount) {
        if (m_list) {
            const int n = static_cast<int>(m_list->size());
            const int start = std::clamp(startIndex, 0, n);
            const int end = std::clamp(start + std::max(0, runCount), start, n);
            m_list->erase(m_list->begin() + start, m_list->begin() + end);
        } else if (m_array && runCount >= 1 && startIndex >= 0 && startIndex < static_cast<int>(m_array->size())) {
            const int end = std::min(static_cast<int>(m_array->size()), startIndex + runCount);
            auto resized = std::make_shared<std::vector<T>>(*m_array);
            resized->erase(resized->begin() + startIndex, resized->begin() + end);
            m_array = std::move(resized);
        }
        UpdateItems();
    }

    // Takes a new source; anything but a list or an array is an empty array, without a log line.
    void SetItems(List list) {
        m_list = std::move(list);
        m_array = m_list ? nullptr : std::make_shared<std::vector<T>>();
        UpdateItems();
    }
    void SetItems(Array array) {
        m_list = nullptr;
        m_array = array.items ? std::move(array.items) : std::make_shared<std::vector<T>>();
        UpdateItems();
    }
    void SetItems(const std::any& source) {
        m_list = nullptr;
        m_array = nullptr;
        Take(source);
        UpdateItems();
    }
    void Clear() {
        if (m_list) m_list->clear();
        else if (m_array && !m_array->empty()) m_array = std::make_shared<std::vector<T>>();
        UpdateItems();
    }
    // Re-sends the count to the view, which rebinds every item view.
    void UpdateItems() {
        if (auto v = view()) v->UpdateDataCount(count());
    }
    void UpdateItem(int index) {
        if (auto v = view()) v->UpdateData(index);
    }

    void OnSetData(const Node& node, int index) {
        if (m_onSetData) m_onSetData(node, GetItem(index));
    }
    void OnClick(const Node& node, int index) {
        if (m_onClick) m_onClick(node, GetItem(index));
    }
    // The view is being destroyed: every reference goes.
    void Destroy() {
        m_list = nullptr;
        m_array = nullptr;
        m_view.reset();
        m_onSetData = nullptr;
        m_onClick = nullptr;
    }

private:
    std::vector<T>* Items() const { return m_list ? m_list.get() : m_array.get(); }

    bool Take(const std::any& source) {
        if (const auto* list = std::any_cast<List>(&source); list && *list) {
            m_list = *list;
            return true;
        }
        if (const auto* array = std::any_cast<Array>(&source)) {
            m_array = array->items ? array->items : std::make_shared<std::vector<T>>();
            return true;
        }
        m_array = std::make_shared<std::vector<T>>();
        return false;
    }
    static std::string TypeName(const std::type_info& type) {
        int status = 0;
        char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && readable ? readable : type.name();
        std::free(readable);
        return name;
    }

    void Install(const std::shared_ptr<ScrollView>& view) {
        if (!view) return;
        m_view = view;
        std::weak_ptr<DataSource*> self = m_self;
        view->onSetData = [self](const Node& node, int index) {
            if (auto s = self.lock(); s && *s) (*s)->OnSetData(node, index);
        };
        // A list whose rows nobody handles leaves the view without a click handler: its rows are no buttons.
        if (m_onClick)
            view->onClick = [self](const Node& node, int index) {
                if (auto s = self.lock(); s && *s) (*s)->OnClick(node, index);
            };
        else view->onClick = nullptr;
        view->onDestroy = [self] {
            if (auto s = self.lock(); s && *s) (*s)->Destroy();
        };
        view->UpdateDataCount(count());
    }

    void _AddItem(const T& item, int index, bool repeat) {
        if (m_list) {
            if (!repeat) {
                auto it = std::find(m_list->begin(), m_list->end(), item);
                if (it != m_list->end()) m_list->erase(it);
            }
            if (index >= 0 && index < static_cast<int>(m_list->size())) m_list->insert(m_list->begin() + index, item);
            else m_list->push_back(item);
        } else if (m_array) {
            auto it = std::find(m_array->begin(), m_array->end(), item);
            if (repeat || it == m_array->end()) {
                auto grown = std::make_shared<std::vector<T>>(*m_array);
                if (index >= 0 && index < static_cast<int>(grown->size()) + 1)
                    grown->insert(grown->begin() + index, item);
                else grown->push_back(item);
                m_array = std::move(grown);
            } else {
                const int j = static_cast<int>(it - m_array->begin());
                const int last = static_cast<int>(m_array->size()) - 1;
                const int to = index >= 0 && index <= last ? index : last;
                if (j < to) std::rotate(m_array->begin() + j, m_array->begin() + j + 1, m_array->begin() + to + 1);
                else if (j > to) std::rotate(m_array->begin() + to, m_array->begin() + j, m_array->begin() + j + 1);
            }
        }
        UpdateItems();
    }

    std::shared_ptr<std::vector<T>> m_list;
    std::shared_ptr<std::vector<T>> m_array;
    std::weak_ptr<ScrollView> m_view;
    EventHandler m_onSetData;
    EventHandler m_onClick;
    std::shared_ptr<DataSource*> m_self = std::make_shared<DataSource*>(this);
};

}  // namespace ui
