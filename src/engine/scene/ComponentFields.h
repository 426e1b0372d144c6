#pragma once
// The one list of a component's settings.
//
// A component kind lists its settings once, in declaration order, in a static member template, as member
// pointers (the core's record field lists, written for components):
//
//     template <class V> static void Fields(V& v) {
//         Graphic::Fields(v);                                   // the base's settings first
//         v("text", &Text::text_, &Text::SetText);             // read through a setter (any callable (obj, value))
//         v("fontSize", &Text::fontSize);
//         v("alignment", &Text::alignment, FieldRange{0, 8});  // an enum or integer kept inside a range
//         v("sprite", &Image::sprite_, ReadWith(&ReadImageSprite));  // a reader of its own
//         v("m_speed", &Particles::m_speed, kNotInTemplate);    // copied and reset, never written in templates
//     }
//
// That list drives the template reads (ComponentRegistry: a kind registered without a reader reads its list),
// the copy a hand-written copy constructor makes when a template is instanced (CopyOwnFields: only the members the
// class itself declares, its bases copy theirs) and the reset to a fresh component's values (ResetFields). A
// member left out of the list is neither read, copied nor reset, so a new setting is added in one place.
// Everything is expanded at compile time: an instancing copy stays a run of plain assignments.
#include <type_traits>

namespace engine {

// An integer or enum setting a template may give only inside [min, max]; other values keep the default.
struct FieldRange {
    int min, max;
};
// A setting that instancing copies and a reset restores, but no template writes.
struct NotInTemplate {};
inline constexpr NotInTemplate kNotInTemplate{};
// A template reader of a setting's own: bool read(Component&, TemplateFields&, const std::string& name).
template <class F>
struct FieldReader {
    F read;
};
template <class F>
constexpr FieldReader<F> ReadWith(F read) {
    return {read};
}

struct NullComponentFieldVisitor {
    template <class M, class C, class... Options>
    void operator()(const char*, M C::*, Options...) const {}
};

template <class T>
concept HasFieldList = requires(NullComponentFieldVisitor& v) {
    T::Fields(v);
};

namespace detail {

template <class Self>
struct CopyOwnVisitor {
    Self& dst;
    const Self& src;
    template <class M, class C, class... Options>
    void operator()(const char*, M C::*member, Options...) const {
        if constexpr (std::is_same_v<C, Self>) dst.*member = src.*member;
    }
};

template <class Self>
struct ResetVisitor {
    Self& obj;
    const Self& fresh;
    template <class M, class C, class... Options>
    void operator()(const char*, M C::*member, Options...) const {
        obj.*member = fresh.*member;
    }
};

}  // namespace detail

// In Self's copy constructor (after its bases are copied): the settings Self itself declares, from `src`.
template <HasFieldList Self>
void CopyOwnFields(Self& dst, const Self& src) {
    detail::CopyOwnVisitor<Self> v{dst, src};
    Self::Fields(v);
}

// Every listed setting, the bases' too, back to a fresh component's value.
template <HasFieldList Self>
void ResetFields(Self& obj) {
    const Self fresh{};
    detail::ResetVisitor<Self> v{obj, fresh};
    Self::Fields(v);
}

}  // namespace engine
