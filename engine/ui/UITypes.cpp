/*
 * Binds the UI components and their plain structs to the keys used in JSON layouts, and supplies
 * the codecs that read and write enums, rectangles and sprites. The codecs come first because a
 * FieldCodec specialisation must be declared before anything instantiates the template for that
 * type. Register() then lists the types with their members, and its body runs once however often
 * it is called. Reading a sprite goes through UIServer, whose constructor itself calls Register(),
 * so the two meet when a layout is read but must not meet during registration.
 */
#include "engine/ui/UITypes.h"

#include <memory>

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIServer.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {
// Enumerations are written by name in layouts ("MiddleCenter"), so a typo names itself.
template <class T, std::size_t N>
struct NamedEnumCodec {
    // The index of the matching name becomes the enum value, so names must follow the enum's order
    // from 0 without gaps: "MiddleCenter" is entry 4 of kAnchors and gives value 4. The match is
    // exact, case included, and v is left alone when nothing matches.
    static bool Read(const Json& j, T& v, ReadContext& ctx, const std::string& key,
                     const char* const (&names)[N]) {
        if (!j.isString())
            return ctx.Fail(key, std::string("expected a name, found ") + j.typeName());
        for (std::size_t i = 0; i < N; ++i)
            if (j.asString() == names[i]) {
                v = static_cast<T>(i);
                return true;
            }
        // Listing the choices lets a typo be fixed from the message alone: "Fit" checked against
        // kFits gives unknown value "Fit" (one of Unconstrained, PreferredSize).
        std::string all;
        for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        return ctx.Fail(key, "unknown value \"" + j.asString() + "\" (one of " + all + ")");
    }
    static Json Write(T v, const char* const (&names)[N]) {
        // v indexes the array directly, so it must be one of the named values.
        return Json(names[static_cast<std::size_t>(v)]);
    }
};

// The position of a name is its meaning, in this array and the ones below. An enumerator added to
// one of these enums needs its name at the same index here, or Read and Write would miss it or
// pair names with the wrong values. Being constexpr, the arrays are ready even when Register()
// runs during static initialisation.
constexpr const char* kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr const char* kFillMethods[] = {"None", "Horizontal", "Vertical", "Radial360"};
constexpr const char* kFillOrigins[] = {"Bottom", "Right", "Top", "Left"};
constexpr const char* kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
constexpr const char* kConstraints[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
constexpr const char* kFits[] = {"Unconstrained", "PreferredSize"};
}  // namespace

// Read and Write need the array's length as a template argument; std::size takes it from the
// array, so a longer list needs no other change. The macro is expanded inside namespace engine
// because it specialises that namespace's FieldCodec.
#define WENDRY_UI_ENUM_CODEC(Type, names)                                                    \
    template <>                                                                              \
    struct FieldCodec<Type> {                                                                \
        static bool Read(const Json& j, Type& v, ReadContext& ctx, const std::string& key) { \
            return NamedEnumCodec<Type, std::size(names)>::Read(j, v, ctx, key, names);      \
        }                                                                                    \
        static Json Write(Type v) {                                                          \
            return NamedEnumCodec<Type, std::size(names)>::Write(v, names);                  \
        }                                                                                    \
    };

WENDRY_UI_ENUM_CODEC(ui::TextAnchor, kAnchors)
WENDRY_UI_ENUM_CODEC(ui::FillMethod, kFillMethods)
WENDRY_UI_ENUM_CODEC(ui::FillOrigin, kFillOrigins)
WENDRY_UI_ENUM_CODEC(ui::Slider::Direction, kDirections)
WENDRY_UI_ENUM_CODEC(ui::GridLayoutGroup::Constraint, kConstraints)
WENDRY_UI_ENUM_CODEC(ui::UIProperty, ui::kUIPropertyNames)
WENDRY_UI_ENUM_CODEC(ui::ContentSizeFitter::FitMode, kFits)
#undef WENDRY_UI_ENUM_CODEC

// Rectangles are [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static bool Read(const Json& j, Rect& v, ReadContext& ctx, const std::string& key) {
        float f[4];
        // The target is assigned after the read succeeds, so a bad list leaves the old rectangle
        // in place. [10, 20, 30, 40] becomes x 10, y 20, width 30, height 40.
        if (!ReadFloats(j, f, 4, 4, ctx, key)) return false;
        v = Rect(f[0], f[1], f[2], f[3]);
        return true;
    }
    static Json Write(const Rect& v) {
        const float f[4] = {v.x, v.y, v.width, v.height};
        return WriteFloats(f, 4);
    }
};

// Sprites are named by resource path ("Image/lightA"); UIServer reports a missing one once.
template <>
struct FieldCodec<std::shared_ptr<ui::Sprite>> {
    static bool Read(const Json& j, std::shared_ptr<ui::Sprite>& v, ReadContext& ctx,
                     const std::string& key) {
        // Null clears the field and a wrong JSON type fails the read; a path that loads nothing
        // does neither.
        if (j.isNull()) {
            v.reset();
            return true;
        }
        if (!j.isString())
            return ctx.Fail(key, std::string("expected a sprite path, found ") + j.typeName());
        // This builds the UIServer if nothing has yet. The server remembers a failed path as null,
        // so each field naming that path makes its own sprite here: 1 by 1, with four zero bytes
        // for its one RGBA pixel.
        v = ui::UIServer::Get().LoadSprite(j.asString());
        // One bad picture draws as a clear pixel; the rest of the layout still comes up.
        if (!v) v = std::make_shared<ui::Sprite>(j.asString(), 1, 1, std::vector<std::uint8_t>(4));
        return true;
    }
    // The name is written, not the pixels, so a generated sprite has to be registered under the
    // same name before the layout is read back.
    static Json Write(const std::shared_ptr<ui::Sprite>& v) { return v ? Json(v->Name()) : Json(); }
};

}  // namespace engine

namespace engine::ui {

void UITypes::Register() {
    // The local static runs the lambda on the first call, and later calls find it done. Both
    // kRegisteredAtStart below and the UIServer constructor call in, and either may come first.
    // Nothing in the lambda may reach UIServer::Get(): that constructor would enter this static
    // again while it is still being initialised, which is undefined behaviour.
    static const bool done = [] {
        // The quoted strings are the layout keys, and a member's name is free to differ, as with
        // "value" and value_. Renaming a member leaves layouts alone; changing a string changes
        // what they must say.
        TypeRegistry::Component<RectTransform>("RectTransform")
            .Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
        TypeRegistry::Component<Canvas>("Canvas")
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("sortingOrder", &Canvas::sortingOrder);
        TypeRegistry::Component<CanvasGroup>("CanvasGroup")
            .Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        TypeRegistry::Struct<FillSettings>("FillSettings")
            .Field("method", &FillSettings::method)
            .Field("origin", &FillSettings::origin)
            .Field("amount", &FillSettings::amount)
            .Field("clockwise", &FillSettings::clockwise);
        TypeRegistry::Struct<SliceBorder>("SliceBorder")
            .Field("left", &SliceBorder::left)
            .Field("bottom", &SliceBorder::bottom)
            .Field("right", &SliceBorder::right)
            .Field("top", &SliceBorder::top);
        // Every graphic reads the same colour and hit-test flag.
        auto graphic = [](auto builder) {
            // The builder is handed back so that Image, RawImage and Text can chain their own
            // fields after the shared ones.
            return builder.Field("color", &Graphic::color)
                .Field("raycastTarget", &Graphic::raycastTarget);
        };
        // sprite_ is bound directly, so a load stores the sprite without going through SetSprite,
        // and work added to that setter would not run for layouts. The same goes for text_ and
        // SetText below.
        graphic(TypeRegistry::Component<Image>("Image"))
            .Field("sprite", &Image::sprite_)
            .Field("fill", &Image::fill)
            .Field("slice", &Image::slice);
        graphic(TypeRegistry::Component<RawImage>("RawImage")).Field("uvRect", &RawImage::uvRect);
        graphic(TypeRegistry::Component<Text>("Text"))
            .Field("text", &Text::text_)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("wrap", &Text::wrap)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("richText", &Text::richText);
        // Every control reads the same interactable flag and tint colours.
        auto selectable = [](auto builder) {
            using S = Selectable;
            // These members are named through Selectable, so a field added here reaches the
            // button, toggle, slider and dropdown at once.
            return builder.Field("interactable", &S::interactable_)
                .Field("targetGraphic", &S::targetGraphic)
                .Field("normalColor", &S::normalColor)
                .Field("highlightedColor", &S::highlightedColor)
                .Field("pressedColor", &S::pressedColor)
                .Field("disabledColor", &S::disabledColor);
        };
        selectable(TypeRegistry::Component<Button>("Button"));
        // isOn_ is bound as a plain member, so storing a loaded value calls no listener by itself.
        // The same holds for value_ in the slider and the dropdown.
        selectable(TypeRegistry::Component<Toggle>("Toggle"))
            .Field("graphic", &Toggle::graphic)
            .Field("isOn", &Toggle::isOn_);
        selectable(TypeRegistry::Component<Slider>("Slider"))
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("direction", &Slider::direction)
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("value", &Slider::value_);
        selectable(TypeRegistry::Component<Dropdown>("Dropdown"))
            .Field("options", &Dropdown::options)
            .Field("value", &Dropdown::value_)
            .Field("captionText", &Dropdown::captionText)
            .Field("itemHeight", &Dropdown::itemHeight)
            .Field("fontSize", &Dropdown::fontSize)
            .Field("listColor", &Dropdown::listColor)
            .Field("itemColor", &Dropdown::itemColor);
        TypeRegistry::Struct<Padding>("Padding")
            .Field("left", &Padding::left)
            .Field("right", &Padding::right)
            .Field("top", &Padding::top)
            .Field("bottom", &Padding::bottom);
        TypeRegistry::Component<LayoutElement>("LayoutElement")
            .Field("preferredWidth", &LayoutElement::preferredWidth)
            .Field("preferredHeight", &LayoutElement::preferredHeight)
            .Field("flexibleWidth", &LayoutElement::flexibleWidth)
            .Field("flexibleHeight", &LayoutElement::flexibleHeight)
            .Field("ignoreLayout", &LayoutElement::ignoreLayout);
        auto linear = [](auto builder) {
            using G = LinearLayoutGroup;
            // Unlike the two helpers above, this one returns nothing, since neither linear group
            // chains fields of its own afterwards.
            builder.Field("padding", &G::padding)
                .Field("childAlignment", &G::childAlignment)
                .Field("spacing", &G::spacing)
                .Field("childControlWidth", &G::childControlWidth)
                .Field("childControlHeight", &G::childControlHeight)
                .Field("childForceExpandWidth", &G::childForceExpandWidth)
                .Field("childForceExpandHeight", &G::childForceExpandHeight);
        };
        linear(TypeRegistry::Component<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
        linear(TypeRegistry::Component<VerticalLayoutGroup>("VerticalLayoutGroup"));
        // The grid binds its own members instead of going through linear: it has a cellSize and a
        // constraint, and none of the control and expand flags listed there.
        TypeRegistry::Component<GridLayoutGroup>("GridLayoutGroup")
            .Field("padding", &GridLayoutGroup::padding)
            .Field("childAlignment", &GridLayoutGroup::childAlignment)
            .Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("spacing", &GridLayoutGroup::spacing)
            .Field("constraint", &GridLayoutGroup::constraint)
            .Field("constraintCount", &GridLayoutGroup::constraintCount);
        TypeRegistry::Component<ContentSizeFitter>("ContentSizeFitter")
            .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
            .Field("verticalFit", &ContentSizeFitter::verticalFit);
        // With no fields bound, a layout can place this component but has nothing to set on it.
        TypeRegistry::Component<PointerEvents>("PointerEvents");
        // The three structs nest: a clip holds tracks and a track holds keys. The bindings state
        // neither the time order of keys nor how many numbers a value needs; UIClip::Validate
        // looks for those.
        TypeRegistry::Struct<UIKeyframe>("UIKeyframe")
            .Field("time", &UIKeyframe::time)
            .Field("value", &UIKeyframe::value);
        // The property is read by its lower-case name in kUIPropertyNames, so "alpha" is entry 3
        // and gives UIProperty::Alpha. Clip faults name properties from the same array, which
        // keeps messages and layouts in step.
        TypeRegistry::Struct<UITrack>("UITrack")
            .Field("path", &UITrack::path)
            .Field("property", &UITrack::property)
            .Field("keys", &UITrack::keys);
        TypeRegistry::Struct<UIClip>("UIClip")
            .Field("name", &UIClip::name)
            .Field("tracks", &UIClip::tracks);
        TypeRegistry::Component<UIAnimation>("UIAnimation").Field("clips", &UIAnimation::clips);
        // The result just gives the static something to hold; what counts is that the lambda has
        // run.
        return true;
    }();
    (void)done;
}

namespace {
// Layout templates may be built before any UI code has run.
const bool kRegisteredAtStart = (UITypes::Register(), true);
}  // namespace

}  // namespace engine::ui
