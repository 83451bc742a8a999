/*
 * Turns turtles into boxes that picture the variable of their name, and back. RedrawBox does the
 * drawing for the rest: it marks the symbol with SymbolInBox, erases the sprite, renders the box
 * and places it again. The mark lets UpdateBoxOfSymbol leave at once for a variable without a box.
 * InstallBoxTurtles sets up the neighbouring box services and joins these functions to the hooks
 * of the workspace and the printer.
 */
#include "graphics/boxes/box_turtles.h"

#include "graphics/boxes/box_drops.h"
#include "graphics/boxes/box_editor.h"
#include "graphics/boxes/box_font.h"
#include "graphics/boxes/box_layout.h"
#include "graphics/boxes/box_rendering.h"
#include "graphics/boxes/slider_interaction.h"
#include "graphics/boxes/step_dialog.h"
#include "graphics/boxes/turtle_input.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/io/text_io.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

// A scene update of its own unless one is open already.
class TSceneScope {
public:
    // Inside an update that is already open the scope does nothing and leaves the flush to whoever
    // began it.
    explicit TSceneScope(bool open) : open_(open && !SceneBusy)
    {
        if (open_)
            BeginSceneUpdate();
    }
    ~TSceneScope()
    {
        if (open_)
            FlushSceneUpdate();
    }
    // A copy would flush the same update a second time.
    TSceneScope(const TSceneScope&) = delete;
    TSceneScope& operator=(const TSceneScope&) = delete;

private:
    bool open_;
};

void ClearBoxFields(TTurtle& t)
{
    t.BoxColumns = t.BoxRows = t.BoxBackground = 0;
    t.BoxOffset = 0;
    t.BoxMargin = 0;
    t.SliderMin = t.SliderMax = 0;
    t.BoxSize[0] = t.BoxSize[1] = 0;
    t.KnobOffsets[0] = t.KnobOffsets[1] = 0;
}

bool IsBoxTurtle(std::string_view name) { return FindBoxTurtle(name) != Nil; }

// An ordinary turtle becomes a box of kind 4; a box of kind 4 or 5 stays as it is.
bool ShowVariableInBox(std::string_view name)
{
    TValue found;
    if (!LookupTurtle(name, found))
        return false;
    LocalRoot turtle = found;
    SetBoxMode(4, turtle, true, true);
    return Turtle(turtle).BoxKind != 0;
}

}  // namespace

TValue FindBoxTurtle(std::string_view name)
{
    TValue turtle;
    return LookupTurtle(name, turtle) && Turtle(turtle).BoxKind != 0 ? turtle : Nil;
}

void RedrawBox(TValue turtleValue)
{
    LocalRoot turtle = turtleValue;
    LocalRoot symbol = InternWord(TurtleName(turtle));
    Symbol(symbol).Flags |= SymbolInBox;
    // The old sprite goes while Shape still holds the picture it was placed with.
    EraseSprite(turtle);
    LocalRoot shape = RenderBox(turtle, symbol);
    Turtle(turtle).Shape = shape;
    // The tint cache is brought up to date after Shape changes and before the sprite is placed.
    if (Turtle(turtle).ModeFlags & 2)
        UpdateTintCache(turtle);
    PlaceSprite(turtle);
}

void SetBoxMode(uint8_t kind, TValue turtleValue, bool openUpdate, bool on)
{
    LocalRoot turtle = turtleValue;
    TSceneScope scene(openUpdate);
    const bool isBox = Turtle(turtle).BoxKind != 0;
    if (isBox != on) {
        EraseSprite(turtle);
        TTurtle& t = Turtle(turtle);
        t.BoxKind = on ? 1 : 0;
        // Both directions start from an empty picture and cleared fields, so no layout of an
        // earlier box is carried over.
        t.Shape = EmptyImage;
        ClearBoxFields(t);
        if (on) {
            if (kind != 0) {
                // The kind replaces just the bits under BoxKindMask; with kind 0 BoxKind stays 1.
                t.BoxKind = uint8_t((t.BoxKind & ~BoxKindMask) | kind);
                if (kind == 4 || kind == 5)
                    t.BoxOffset = -1;
            }
            // RedrawBox sets the mark and places the sprite, so nothing is left to do here.
            RedrawBox(turtle);
            return;
        }
        // A name without a symbol has no mark to clear.
        const TValue symbol = WordTreeFindString(WordTreeRoot, TurtleName(turtle));
        if (symbol != Nil)
            Symbol(symbol).Flags = Symbol(symbol).Flags & ~SymbolInBox;
        Turtle(turtle).Shape = Turtle(TurtleTemplate).Shape;
        if (Turtle(turtle).ModeFlags & 2)
            UpdateTintCache(turtle);
        PlaceSprite(turtle);
        return;
    }
    // An existing box is drawn again here only for a new kind; kind 5 also satisfies a request for
    // kind 4.
    const uint8_t present = Turtle(turtle).BoxKind & BoxKindMask;
    if (!on || kind == 0 || kind == present || (kind == 4 && present == 5))
        return;
    TTurtle& t = Turtle(turtle);
    t.BoxKind = uint8_t((t.BoxKind & ~BoxKindMask) | kind);
    // An offset other than 0 survives the change of kind.
    if (t.BoxOffset == 0)
        t.BoxOffset = -1;
    RedrawBox(turtle);
}

void UpdateBoxOfSymbol(TValue symbolValue)
{
    LocalRoot symbol = symbolValue;
    if ((Symbol(symbol).Flags & SymbolInBox) == 0)
        return;
    std::string buffer;
    std::string name(SymbolNameText(symbol, buffer));
    if (name.size() > TurtleNameLimit)
        name.resize(TurtleNameLimit);
    const TValue turtle = FindBoxTurtle(name);
    if (turtle == Nil) {
        // With the stale mark gone, the next change of this variable ends at the test above.
        Symbol(symbol).Flags = Symbol(symbol).Flags & ~SymbolInBox;
        return;
    }
    TSceneScope scene(true);
    RedrawBox(turtle);
}

void InstallBoxTurtles()
{
    // The font is measured first because box sizes, such as the slider's knob, are worked out from
    // it.
    MeasureBoxFont();
    InstallBoxPrimitives();
    InstallSliderInteraction();
    InstallBoxEditor();
    InstallTurtleInput();
    InstallStepDialog();
    InstallBoxDrops();
    UpdateVariableBox = UpdateBoxOfSymbol;
    BoxTurtleHooks.IsBoxTurtle = IsBoxTurtle;
    BoxTurtleHooks.ShowVariableInBox = ShowVariableInBox;
}

}  // namespace kestrando
