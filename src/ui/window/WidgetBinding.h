#pragma once
// Widgets bound by path. A window, a sub-window or a self-binding component lists its widget fields once, beside
// its members, in an override of Widgets; the binder fills them from the object tree below a root when the window
// opens (or the part is set up):
//
//   std::shared_ptr<engine::Text> content;
//   std::shared_ptr<engine::Button> m_closeBtn;
//   std::vector<std::shared_ptr<engine::Image>> m_stars;
//   void Widgets(ui::WidgetBinder& b) override {
//       b(content, "content");                       // the component at the path
//       b(m_closeBtn, "close_btn", false);           // ... and its object deactivated (true: activated)
//       b.Array(m_stars, {"star0", "star1"});        // one element per path, none where nothing is found
//       b.List(m_rows, {"grid"}, true);              // found ones appended; true: from the children of each path
//       Base::Widgets(b);                            // a derived class binds its own fields first, then its base's
//   }
//
// A path that is not found is logged and its field left alone; a found object without the field's component is
// logged and stops the binding of that object (the remaining fields stay unset). A field of type GameObject takes
// the object itself. The same list empties the fields when a pooled window or part is taken again.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Logger.h"
#include "core/TypeName.h"
#include "engine/scene/GameObject.h"

namespace ui {

class WidgetBinder {
public:
    explicit WidgetBinder(std::shared_ptr<engine::GameObject> root) : m_root(std::move(root)) {}
    // A binder that empties every field it is given (a pooled object taken again starts unbound).
    struct Clear {};
    explicit WidgetBinder(Clear) : m_clear(true) {}

    // WidgetAttribute(path).
    template <class T>
    void operator()(std::shared_ptr<T>& field, std::string_view path) {
        Bind(field, path, false, false);
    }
    // WidgetAttribute(path, enable): the bound object is activated or deactivated.
    template <class T>
    void operator()(std::shared_ptr<T>& field, std::string_view path, bool enable) {
        Bind(field, path, true, enable);
    }
    // ArrayWidgetAttribute on an array: one element per path; in child mode the last matching child wins.
    template <class T>
    void Array(std::vector<std::shared_ptr<T>>& field, std::initializer_list<std::string_view> paths,
               bool child = false) {
        Collect(field, paths, child, true);
    }
    // ArrayWidgetAttribute on a list: every component found, in order.
    template <class T>
    void List(std::vector<std::shared_ptr<T>>& field, std::initializer_list<std::string_view> paths,
              bool child = false) {
        Collect(field, paths, child, false);
    }

    bool stopped() const { return m_stopped; }
    const std::shared_ptr<engine::GameObject>& root() const { return m_root; }

private:
    template <class T>
    static std::shared_ptr<T> Take(const std::shared_ptr<engine::GameObject>& go) {
        if constexpr (std::is_same_v<T, engine::GameObject>) return go;
        else return go->GetComponent<T>();
    }
    std::shared_ptr<engine::GameObject> Find(std::string_view path) const {
        auto go = path.empty() ? m_root : m_root->Find(path);
        if (!go) core::Logger::LogError("cannot find path = {0}", path);
        return go;
    }
    template <class T>
    void Bind(std::shared_ptr<T>& field, std::string_view path, bool checkEnable, bool enable) {
        if (m_clear) field.reset();
        if (m_stopped || !m_root) return;
        auto go = Find(path);
        if (!go) return;
        auto widget = Take<T>(go);
        if (!widget) {
            core::Logger::LogError("the path  has no Widget, path = {0}  type = {1} ", path, core::ShortTypeName<T>());
            m_stopped = true;
            return;
        }
        if (checkEnable) go->SetActive(enable);
        field = std::move(widget);
    }
    template <class T>
    void Collect(std::vector<std::shared_ptr<T>>& field, std::initializer_list<std::string_view> paths, bool child,
                 bool array) {
        if (m_clear) field.clear();
        if (m_stopped || !m_root) return;
        std::vector<std::shared_ptr<T>> value;
        if (array) value.resize(paths.size());
        std::size_t index = 0;
        for (auto path : paths) {
            const std::size_t i = index++;
            auto go = Find(path);
            if (!go) continue;
            auto put = [&](std::shared_ptr<T> w) {
                if (!w) return;
                if (array) value[i] = std::move(w);
                else value.push_back(std::move(w));
            };
            if (!child) put(Take<T>(go));
            else
                for (const auto& c : go->children()) put(Take<T>(c));
        }
        field = std::move(value);
    }

    std::shared_ptr<engine::GameObject> m_root;
    bool m_stopped = false;
    bool m_clear = false;
};

// Anything with path-bound fields.
class WidgetHolder {
public:
    virtual ~WidgetHolder() = default;
    virtual void Widgets(WidgetBinder&) {}
};

// Window_BindWidget::BindWidget(rObj, root).
void BindWidget(WidgetHolder& obj, const std::shared_ptr<engine::GameObject>& root);
// Every declared widget field emptied.
inline void ClearWidgets(WidgetHolder& obj) {
    WidgetBinder clear{WidgetBinder::Clear{}};
    obj.Widgets(clear);
}

}  // namespace ui
