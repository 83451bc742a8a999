/*
 * Runs a small stack language for images: inputs are taken first to last, arrays, lists and
 * numbers are pushed as operands, and any other word is looked up as a command that pops operands
 * and may push a result. ImagePrimitive chooses between plain joining and this language,
 * RunCommands feeds PushInput, and FormOutput turns what is left on the stack into the returned
 * value. Setter commands write the global ImageCommandState, which the painting code reads and
 * which keeps its values after the call until ResetImageCommandState. Failures show both as false
 * and in ErrorCode; the feeding loop watches ErrorCode.
 */
#include <array>
#include <cmath>
#include <vector>

#include "graphics/images/image_commands.h"
#include "graphics/images/image_operations.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/primitives/word_list_primitives.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "native/code_page_case.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/palette_stack.h"
#include "texts/ui_strings.h"

namespace kestrando {

TImageCommandState ImageCommandState;

TImageColour LogoImageColour(uint8_t n) { return {TImageColourKind::Logo, LogoColourOfIndex(n)}; }

void ResetImageCommandState() { ImageCommandState = TImageCommandState{}; }

// A nonzero mask byte marks a transparent pixel, so one such byte inside the phase's area settles
// the answer. A handle without a bitmap counts as opaque. Both loops stop at the smaller of the
// stated size and the real image, so a size larger than the mask never reads past a row.
bool MaskIsOpaque(THandle mask, int width, int height)
{
    const QImage* image = GraphicsObjects().Bitmap(mask);
    if (!image)
        return true;
    for (int y = 0; y < std::min(height, image->height()); ++y) {
        const uchar* row = image->constScanLine(y);
        for (int x = 0; x < std::min(width, image->width()); ++x)
            if (row[x])
                return false;
    }
    return true;
}

namespace {

constexpr uint16_t UnknownCommand = 2;
constexpr uint16_t OutOfRange = 6;
constexpr uint16_t WordsAndArraysMixed = 36;
constexpr uint16_t StackError = 2053;
constexpr uint16_t ShortColourList = 5634;
constexpr size_t OperandLimit = 40;
constexpr int CoordinateLimit = 32767;
constexpr uint16_t PrintLimit = 252;
// Text number of the long name of command 0. MatchCommand adds the table index, so the 30 commands
// use 270 to 299 in table order.
constexpr uint16_t FirstLongName = 270;
constexpr size_t FaceLimit = 254;

enum class TOperandKind : uint8_t { Number, List, Phase };

// Kind tells which member counts: Number holds its value here, a List lives only in the stack's
// value slot, and a Phase uses the bitmaps in Phase.
struct TOperand {
    TOperandKind Kind = TOperandKind::Number;
    long double Number = 0;
    TPhaseData Phase;
    // True when the bitmaps were made by a command and belong to this operand. False means they
    // are borrowed from the image in the value slot and must not be deleted with the operand.
    bool Owned = false;
};

// Sets the error; false, as the command readers answer a failure.
bool Refused(uint16_t code, TValue datum = Nil)
{
    FailWith(code, datum);
    return false;
}

bool StackFail() { return Refused(StackError); }

// The operands; each slot's value (a list, or the source image of a phase)
// is a collector root. Owned bitmaps left over are deleted at the end.
class TOperandStack {
public:
    // Every slot is registered once, used or not, so Push and Pop only assign values and never
    // touch the root list. FValues must therefore stay at the same address for the life of the
    // object.
    TOperandStack()
    {
        for (TValue& v : FValues)
            Protect(v);
    }
    ~TOperandStack()
    {
        while (FCount > 0) {
            TOperand operand;
            Pop(operand);
            Release(operand);
        }
        // Only a count is passed, so roots registered after this stack must already be gone by
        // now. RunCommands keeps to this by declaring the stack before its output root.
        Unprotect(unsigned(FValues.size()));
    }

    size_t Count() const { return FCount; }
    const TOperand& At(size_t n) const { return FOperands[n]; }
    TValue ValueAt(size_t n) const { return FValues[n]; }

    bool Push(const TOperand& operand, TValue value)
    {
        if (FCount == OperandLimit)
            return StackFail();
        FOperands[FCount] = operand;
        FValues[FCount] = value;
        ++FCount;
        return true;
    }
    // Pops into operand; value the slot's root (kept by held).
    TValue Pop(TOperand& operand)
    {
        --FCount;
        operand = FOperands[FCount];
        const TValue value = FValues[FCount];
        FValues[FCount] = Nil;
        return value;
    }
    static void Release(const TOperand& operand)
    {
        if (operand.Kind == TOperandKind::Phase && operand.Owned) {
            DeleteObject(operand.Phase.Colour);
            DeleteObject(operand.Phase.Mask);
        }
    }
    // The bitmaps of operand n now belong to the output.
    void Disown(size_t n) { FOperands[n].Owned = false; }
    // Operands that borrow a freed bitmap become empty phases.
    void ForgetBitmaps(const std::vector<THandle>& freed)
    {
        for (size_t n = 0; n < FCount; ++n) {
            TOperand& o = FOperands[n];
            if (o.Kind != TOperandKind::Phase || o.Owned)
                continue;
            if (std::find(freed.begin(), freed.end(), o.Phase.Colour) != freed.end()) {
                o.Phase = {};
                FValues[n] = Nil;
            }
        }
    }

private:
    std::array<TOperand, OperandLimit> FOperands{};
    std::array<TValue, OperandLimit> FValues{};
    size_t FCount = 0;
};

// Readers: each pops the top operand; false with the error set.

bool PopOperand(TOperandStack& stack, TOperandKind kind, TOperand& operand, LocalRoot& value)
{
    if (stack.Count() == 0 || stack.At(stack.Count() - 1).Kind != kind)
        return StackFail();
    value = stack.Pop(operand);
    return true;
}

bool PopNumber(TOperandStack& stack, long double& number)
{
    TOperand operand;
    LocalRoot value;
    if (!PopOperand(stack, TOperandKind::Number, operand, value))
        return false;
    number = operand.Number;
    return true;
}

// Drops the fraction towards zero and then clamps, so the conversion to int is within range even
// for huge or infinite input. With limits 1 and 5, 2.9 gives 2 and 80 gives 5; NaN gives the low
// limit.
int Truncated(long double x, int low, int high)
{
    if (std::isnan(x))
        return low;
    return int(std::clamp(std::trunc(x), static_cast<long double>(low), static_cast<long double>(high)));
}

bool PopFlag(TOperandStack& stack, bool& flag)
{
    long double n;
    if (!PopNumber(stack, n))
        return false;
    // The clamp makes every negative number false, as well as fractions below 1: -1 and 0.9 both
    // give 0, while 7 gives 1.
    flag = Truncated(n, 0, 1) != 0;
    return true;
}

bool PopWidth(TOperandStack& stack, int& width)
{
    long double n;
    if (!PopNumber(stack, n))
        return false;
    width = Truncated(n, 1, 5);
    return true;
}

// A colour list: at least three integers 0..255.
bool ReadRgbList(TValue list, TColourValue& rgb)
{
    // Items after the third are ignored. A bad component is recognised by ErrorCode, since the
    // integer returned cannot tell failure from a valid value; rgb is written only once all three
    // have passed.
    const std::vector<TValue> items = ListItems(list);
    if (items.size() < 3)
        return Refused(ShortColourList, list);
    int c[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = ValueToIntegerInRange(items[size_t(k)], 0, 255);
        if (ErrorCode != 0)
            return false;
    }
    rgb = Rgb(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
    return true;
}

// Numbers of 15 and above give colour 15, -2 gives the inverting colour, and -1 or anything from
// -3 down gives the default colour. Truncation comes first, so -0.5 is colour 0 and not a negative
// case.
TImageColour ColourOfNumber(long double n)
{
    const int v = Truncated(n, -3, 16);
    if (v == -2)
        return {TImageColourKind::Inverting, 0};
    if (v < 0)
        return {};
    return LogoImageColour(uint8_t(std::min(v, 15)));
}

// Accepts a number or an RGB list, the same two forms that Get pushes, so a colour read from a
// pixel can be passed on to LCO or RCO. The target is left alone when the list is refused.
bool PopColour(TOperandStack& stack, TImageColour& colour)
{
    if (stack.Count() == 0)
        return StackFail();
    if (stack.At(stack.Count() - 1).Kind == TOperandKind::Number) {
        long double n;
        PopNumber(stack, n);
        colour = ColourOfNumber(n);
        return true;
    }
    TOperand operand;
    LocalRoot list;
    if (!PopOperand(stack, TOperandKind::List, operand, list))
        return false;
    TColourValue rgb;
    if (!ReadRgbList(list, rgb))
        return false;
    colour = {TImageColourKind::Rgb, rgb};
    return true;
}

// A list of 0, 2 or 4 integers; required is the count asked for, or -1.
bool PopIntegers(TOperandStack& stack, int required, std::vector<int>& numbers)
{
    TOperand operand;
    LocalRoot list;
    if (!PopOperand(stack, TOperandKind::List, operand, list))
        return false;
    const std::vector<TValue> items = ListItems(list);
    // Bad shapes, with an odd count or more than four items, are refused before any item is read.
    // A valid shape of the wrong length, such as two numbers where four are required, gets the
    // stack error further down.
    if (items.size() > 4 || items.size() % 2 == 1)
        return Refused(UnknownCommand, list);
    numbers.clear();
    for (TValue item : items) {
        numbers.push_back(ValueToIntegerInRange(item, -CoordinateLimit, CoordinateLimit));
        if (ErrorCode != 0)
            return false;
    }
    if (required >= 0 && numbers.size() != size_t(required))
        return StackFail();
    return true;
}

bool PopList(TOperandStack& stack, LocalRoot& list)
{
    TOperand operand;
    return PopOperand(stack, TOperandKind::List, operand, list);
}

struct TPoppedPhase {
    TOperand Operand;
    LocalRoot Source;
};

bool PopPhase(TOperandStack& stack, TPoppedPhase& phase)
{
    return PopOperand(stack, TOperandKind::Phase, phase.Operand, phase.Source);
}

// Pushes the result of a command on one phase: the same operand when it is
// unchanged, new bitmaps otherwise (the input's own bitmaps freed).
bool PushResult(TOperandStack& stack, TPoppedPhase& input, bool changed, const TWork& work)
{
    if (!changed)
        return stack.Push(input.Operand, input.Source);
    TOperand result;
    result.Kind = TOperandKind::Phase;
    result.Owned = true;
    if (!StoreWork(work, result.Phase)) {
        // The input returns to the stack so that its owned bitmaps still have an owner; the
        // stack's destructor frees them once the error ends the run.
        stack.Push(input.Operand, input.Source);
        return Refused(BitmapRefused);
    }
    // Freed only after the new bitmaps exist, because the failure branch above still needs the old
    // ones. The result carries Nil as its value, since it no longer depends on an input image.
    TOperandStack::Release(input.Operand);
    return stack.Push(result, Nil);
}

// Pattern for commands whose only operand is a phase. An empty phase never reaches Operation and
// is pushed back unchanged.
template <bool (*Operation)(TWork&)> bool OnePhaseCommand(TOperandStack& stack)
{
    TPoppedPhase phase;
    if (!PopPhase(stack, phase))
        return false;
    TWork work = WorkOf(phase.Operand.Phase);
    const bool changed = !work.IsEmpty() && Operation(work);
    return PushResult(stack, phase, changed, work);
}

// Commands.

bool SetLeftColour(TOperandStack& stack) { return PopColour(stack, ImageCommandState.Left); }
bool SetRightColour(TOperandStack& stack) { return PopColour(stack, ImageCommandState.Right); }

bool SetRaster(TOperandStack& stack)
{
    bool flag = false;
    if (!PopFlag(stack, flag))
        return false;
    // Without a palette the flag is always on.
    ImageCommandState.Raster = flag || !PaletteDevice;
    return true;
}

bool SetTransparentPut(TOperandStack& stack) { return PopFlag(stack, ImageCommandState.TransparentPut); }
bool SetPenWidth(TOperandStack& stack) { return PopWidth(stack, ImageCommandState.PenWidth); }
bool SetBevelWidth(TOperandStack& stack) { return PopWidth(stack, ImageCommandState.BevelWidth); }
bool SetDiagonalFill(TOperandStack& stack) { return PopFlag(stack, ImageCommandState.DiagonalFill); }

std::string PrintedText(TValue value, bool items)
{
    BeginPrintCapture();
    // One character more than the limit is allowed for. The budget is shared printer state, so it
    // is set back to 0 before the captured text is taken.
    PrintBudget = PrintLimit + 1;
    if (items)
        PrintListItems(value);
    else
        PrintValue(value, false);
    PrintBudget = 0;
    return EndPrintCapture();
}

// Leading items that are not numbers form the face name, joined by spaces; up to three numbers
// then set size, weight and italic. [Times New Roman 12 700 1] gives the face "Times New Roman",
// size 12, weight 700 and italic on. An empty list clears only the face and keeps the other
// settings. Numbers are stored as they are read, so an error in a later item leaves the earlier
// ones set, while the face is stored only at the end.
bool SetFont(TOperandStack& stack)
{
    LocalRoot list;
    if (!PopList(stack, list))
        return false;
    TImageCommandState& s = ImageCommandState;
    const std::vector<TValue> items = ListItems(list);
    if (items.empty()) {
        s.Face.clear();
        return true;
    }
    std::string face;
    bool faceGiven = false;
    int numbers = 0;
    for (TValue item : items) {
        if (numbers == 0 && !IsNumber(item)) {
            if (!face.empty())
                face += ' ';
            face += IsWord(item) ? getstring(item) : PrintedText(item, false);
            faceGiven = true;
            continue;
        }
        if (numbers == 3)
            return Refused(UnknownCommand, list);
        // The third number is a flag and may be only 0 or 1. A word after the first number also
        // arrives here and is treated as a number, not as part of the face.
        const int value = ValueToIntegerInRange(item, 0, numbers == 2 ? 1 : 32767);
        if (ErrorCode != 0)
            return false;
        if (numbers == 0)
            s.Size = value;
        else if (numbers == 1)
            s.Weight = value;
        else
            s.Italic = value != 0;
        ++numbers;
    }
    if (faceGiven)
        s.Face = face.substr(0, FaceLimit);
    return true;
}

bool Destroy(TOperandStack& stack)
{
    TPoppedPhase phase;
    if (!PopPhase(stack, phase))
        return false;
    std::vector<THandle> freed;
    const TValue source = phase.Source;
    // Every phase of the source image is emptied, although the operand stands for the first one
    // only. The change is made in the image itself, so whoever else holds that array sees empty
    // phases too.
    for (unsigned k = 1; k <= PhaseCount(source); ++k) {
        TImagePhase& p = ImagePhase(PhaseOf(source, k));
        // The handle is noted before the release so that ForgetBitmaps can find the operands still
        // borrowing it.
        freed.push_back(THandle{p.ColourBitmap});
        ReleasePhaseBitmaps(p);
        p.HotX = p.HotY = 0;
        p.Width = p.Height = 0;
    }
    stack.ForgetBitmaps(freed);
    TOperandStack::Release(phase.Operand);
    return true;
}

bool New(TOperandStack& stack)
{
    std::vector<int> n;
    if (!PopIntegers(stack, -1, n))
        return false;
    TOperand result;
    result.Kind = TOperandKind::Phase;
    result.Owned = true;
    // An empty list leaves this work empty, so the result is an empty phase. Two numbers are a
    // size with offset 0, 0; four are offset and size.
    TWork work;
    if (n.size() == 2)
        work = NewPhase(0, 0, n[0], n[1]);
    else if (n.size() == 4)
        work = NewPhase(n[0], n[1], n[2], n[3]);
    if (!StoreWork(work, result.Phase))
        return Refused(BitmapRefused);
    return stack.Push(result, Nil);
}

bool BevelUp(TWork& work) { return Bevel(work, true); }
bool BevelDown(TWork& work) { return Bevel(work, false); }

bool Text(TOperandStack& stack)
{
    LocalRoot list;
    if (!PopList(stack, list))
        return false;
    const std::string text = IsEmptyList(list) ? std::string() : PrintedText(list, true);
    TOperand result;
    result.Kind = TOperandKind::Phase;
    result.Owned = true;
    if (!StoreWork(TextPhase(text), result.Phase))
        return Refused(BitmapRefused);
    return stack.Push(result, Nil);
}

// The operand pushed last is laid over the one below it, and the result takes the lower one's
// place. The top phase is used up on every path, so each return after it has been popped must
// release it.
template <bool Grow> bool Put(TOperandStack& stack)
{
    TPoppedPhase top, lower;
    if (!PopPhase(stack, top))
        return false;
    if (!PopPhase(stack, lower)) {
        TOperandStack::Release(top.Operand);
        return false;
    }
    TWork work = WorkOf(lower.Operand.Phase);
    const TWork topWork = WorkOf(top.Operand.Phase);
    const bool changed = PutPhase(work, topWork, Grow);
    if (!PushResult(stack, lower, changed, work)) {
        TOperandStack::Release(top.Operand);
        return false;
    }
    TOperandStack::Release(top.Operand);
    return true;
}

bool Resize(TOperandStack& stack)
{
    // Tested before the top is inspected, as Count() - 1 would wrap on an empty stack.
    if (stack.Count() == 0)
        return StackFail();
    // The kind of the top operand selects the form: a list of two numbers is a target width and
    // height, a number is a factor.
    const bool byList = stack.At(stack.Count() - 1).Kind == TOperandKind::List;
    long double factor = 1;
    std::vector<int> size;
    if (byList ? !PopIntegers(stack, 2, size) : !PopNumber(stack, factor))
        return false;
    TPoppedPhase phase;
    if (!PopPhase(stack, phase))
        return false;
    TWork work = WorkOf(phase.Operand.Phase);
    const bool changed = byList ? ResizeTo(work, size[0], size[1]) : ResizeByFactor(work, factor);
    return PushResult(stack, phase, changed, work);
}

// Count is the exact list length, checked by PopIntegers, which lets the Operation adapters index
// n without checking again. The list lies above the phase, so it is popped first.
template <int Count, bool (*Operation)(TWork&, const std::vector<int>&)> bool ListCommand(TOperandStack& stack)
{
    std::vector<int> n;
    if (!PopIntegers(stack, Count, n))
        return false;
    TPoppedPhase phase;
    if (!PopPhase(stack, phase))
        return false;
    TWork work = WorkOf(phase.Operand.Phase);
    const bool changed = !work.IsEmpty() && Operation(work, n);
    return PushResult(stack, phase, changed, work);
}

template <bool (*Operation)(TWork&, long double)> bool AngleCommand(TOperandStack& stack)
{
    long double angle;
    if (!PopNumber(stack, angle))
        return false;
    TPoppedPhase phase;
    if (!PopPhase(stack, phase))
        return false;
    TWork work = WorkOf(phase.Operand.Phase);
    const bool changed = !work.IsEmpty() && Operation(work, angle);
    return PushResult(stack, phase, changed, work);
}

bool CopyOp(TWork& w, const std::vector<int>& n) { return CopyRectangle(w, n[0], n[1], n[2], n[3]); }
bool FillOp(TWork& w, const std::vector<int>& n) { return FillRegion(w, n[0], n[1]); }
bool RectangleOp(TWork& w, const std::vector<int>& n) { return DrawRectangle(w, n[0], n[1], n[2], n[3]); }
bool EllipseOp(TWork& w, const std::vector<int>& n) { return DrawEllipse(w, n[0], n[1], n[2], n[3]); }
bool LineOp(TWork& w, const std::vector<int>& n) { return DrawLine(w, n[0], n[1], n[2], n[3]); }

// Only the operand's copy of the phase data changes; the source image keeps its own hot spot. The
// bitmaps and their ownership pass on untouched.
bool HotSpot(TOperandStack& stack)
{
    std::vector<int> n;
    if (!PopIntegers(stack, 2, n))
        return false;
    TPoppedPhase phase;
    if (!PopPhase(stack, phase))
        return false;
    phase.Operand.Phase.HotX = n[0];
    phase.Operand.Phase.HotY = n[1];
    return stack.Push(phase.Operand, phase.Source);
}

TValue ColourListOf(TColourValue rgb)
{
    LocalRoot list = Nil;
    // Cons adds at the front, so the components go in backwards to come out as red, green, blue:
    // 1, 2, 3 is built as [3], [2 3], [1 2 3]. Each number is rooted before Cons can allocate.
    for (const uint8_t c : {BlueOf(rgb), GreenOf(rgb), RedOf(rgb)}) {
        LocalRoot item = LongintToAtom(c);
        list = Cons(0, item, list);
    }
    return list;
}

bool Get(TOperandStack& stack)
{
    std::vector<int> n;
    if (!PopIntegers(stack, 2, n))
        return false;
    TPoppedPhase phase;
    if (!PopPhase(stack, phase))
        return false;
    TColourValue rgb = 0;
    const int colour = PixelColour(WorkOf(phase.Operand.Phase), n[0], n[1], rgb);
    // The phase is used up: its owned bitmaps can go now that the pixel has been read, and only
    // the colour is pushed.
    TOperandStack::Release(phase.Operand);
    // Values up to 15, including -1 and -2, are pushed as numbers; 16 means that only rgb
    // describes the colour, and a list is pushed instead.
    if (colour <= 15) {
        TOperand number;
        number.Number = colour;
        return stack.Push(number, Nil);
    }
    TOperand list;
    list.Kind = TOperandKind::List;
    LocalRoot value = ColourListOf(rgb);
    return stack.Push(list, value);
}

struct TCommand {
    const char* Code;
    bool (*Run)(TOperandStack&);
};

// These two are positions in Commands, and the long names follow the same order, so inserting or
// moving a row means adjusting them and the texts. From PUT, at index 18, onwards every command
// needs at least two operands.
constexpr size_t DestroyIndex = 8;
constexpr size_t FirstTwoOperandCommand = 18;

const std::array<TCommand, 30> Commands = {{
    {"LCO", SetLeftColour},
    {"RCO", SetRightColour},
    {"RAS", SetRaster},
    {"TPU", SetTransparentPut},
    {"FON", SetFont},
    {"WID", SetPenWidth},
    {"WBU", SetBevelWidth},
    {"DFI", SetDiagonalFill},
    {"DESTROY", Destroy},
    {"NEW", New},
    {"REP", OnePhaseCommand<ReplaceColour>},
    {"RED", OnePhaseCommand<ReducePhase>},
    {"HFL", OnePhaseCommand<FlipRows>},
    {"VFL", OnePhaseCommand<FlipColumns>},
    {"UBU", OnePhaseCommand<BevelUp>},
    {"DBU", OnePhaseCommand<BevelDown>},
    {"CLE", OnePhaseCommand<ClearPhase>},
    {"TEX", Text},
    {"PUT", Put<false>},
    {"UPU", Put<true>},
    {"RES", Resize},
    {"COP", ListCommand<4, CopyOp>},
    {"ROT", AngleCommand<RotatePhase>},
    {"TIL", AngleCommand<TiltPhase>},
    {"HOT", HotSpot},
    {"FIL", ListCommand<2, FillOp>},
    {"GET", Get},
    {"REC", ListCommand<4, RectangleOp>},
    {"ELL", ListCommand<4, EllipseOp>},
    {"LIN", ListCommand<4, LineOp>},
}};

std::string UpperCased(std::string_view text)
{
    std::string upper(text);
    // The cast to uint8_t keeps characters above 127 from turning negative where char is signed.
    for (char& c : upper)
        c = char(UpCaseChar(uint8_t(c)));
    return upper;
}

// The index of the command the word names, or -1.
int MatchCommand(TValue word)
{
    const std::string text = UpperCased(getstring(word));
    for (size_t n = 0; n < Commands.size(); ++n) {
        const std::string_view code = Commands[n].Code;
        if (NameLanguage == 1 && text == UpperCased(UiString(uint16_t(FirstLongName + n))))
            return int(n);
        if (n == DestroyIndex ? text == code : text.compare(0, 3, code) == 0)
            return int(n);
    }
    return -1;
}

// The order of the tests matters: arrays and lists are taken first, then words that read as
// numbers, and only the rest are commands. An image is represented by its first phase, borrowed;
// with no phase or no colour bitmap it becomes an empty phase but keeps its source.
bool PushInput(TOperandStack& stack, TValue input)
{
    TOperand operand;
    if (IsArray(input)) {
        operand.Kind = TOperandKind::Phase;
        if (PhaseCount(input) != 0)
            operand.Phase = PhaseData(PhaseOf(input, 1));
        if (operand.Phase.Colour == 0)
            operand.Phase = {};
        return stack.Push(operand, input);
    }
    if (IsList(input)) {
        operand.Kind = TOperandKind::List;
        return stack.Push(operand, input);
    }
    TNumberBuffer number;
    if (IsNumber(input) && WordToNumber(input, number)) {
        operand.Number = number.AsReal();
        return stack.Push(operand, Nil);
    }
    // A command needs something to work on, so a word with an empty stack is a stack error even
    // when it names no command.
    if (stack.Count() == 0)
        return StackFail();
    const int command = MatchCommand(input);
    if (command < 0)
        return Refused(UnknownCommand, input);
    if (size_t(command) >= FirstTwoOperandCommand && stack.Count() < 2)
        return StackFail();
    return Commands[size_t(command)].Run(stack);
}

// Phases alone become one image with a phase for each operand that is not empty. Otherwise exactly
// one number or colour list may remain; mixtures and leftovers are a stack error.
TValue FormOutput(TOperandStack& stack)
{
    bool allPhases = true;
    for (size_t n = 0; n < stack.Count(); ++n)
        allPhases = allPhases && stack.At(n).Kind == TOperandKind::Phase;
    if (allPhases) {
        TImageBuilder builder;
        for (size_t n = 0; n < stack.Count(); ++n) {
            const TOperand& operand = stack.At(n);
            if (operand.Phase.Colour == 0)
                continue;
            TPhaseData phase = operand.Phase;
            // Owned bitmaps are handed over and disowned first, or the stack's destructor would
            // delete them under the new image. Borrowed ones are copied so that input and output
            // never share a bitmap.
            if (operand.Owned)
                stack.Disown(n);
            else if (!CopyPhaseBitmaps(operand.Phase, phase)) {
                FailWith(BitmapRefused);
                return Nil;
            }
            // A mask without a transparent pixel adds nothing, so it is deleted and the phase is
            // stored without one.
            if (phase.Mask != 0 && MaskIsOpaque(phase.Mask, phase.Width, phase.Height)) {
                DeleteObject(phase.Mask);
                phase.Mask = 0;
            }
            builder.Add(phase);
        }
        return builder.Finish();
    }
    if (stack.Count() == 1) {
        const TOperand& operand = stack.At(0);
        if (operand.Kind == TOperandKind::Number) {
            // The result is a colour number from -2 to 15: 20 gives 15, -2 stays, and -7 is
            // clamped to -3 and then becomes -1.
            const int value = Truncated(operand.Number, -3, 15);
            return LongintToAtom(value < -2 ? -1 : value);
        }
        TColourValue rgb;
        const TValue list = stack.ValueAt(0);
        return ReadRgbList(list, rgb) ? list : Nil;
    }
    FailWith(StackError);
    return Nil;
}

TValue RunCommands(uint8_t count)
{
    TOperandStack stack;
    // PeekValue(0) is the last input, so the index runs backwards to give the inputs in written
    // order. With three inputs k = 0 reads depth 2. The result of PushInput can be ignored because
    // the loop stops on ErrorCode.
    for (unsigned k = 0; k < count && ErrorCode == 0; ++k)
        PushInput(stack, PeekValue(count - 1 - k));
    // An empty stack is no error: a call that only sets a colour or destroys an image returns Nil.
    if (ErrorCode != 0 || stack.Count() == 0)
        return Nil;
    LocalRoot output = FormOutput(stack);
    return ErrorCode != 0 ? Nil : TValue(output);
}

}  // namespace

TValue ImagePrimitive(uint16_t, uint8_t count)
{
    bool allImages = true;
    for (unsigned k = 0; k < count; ++k)
        allImages = allImages && IsArray(PeekValue(k));
    LocalRoot result = Nil;
    // Fewer than two inputs, or arrays only, are joined without running commands. A single input
    // that is not an array is refused.
    if (count < 2 || allImages) {
        if (count == 1 && !IsArray(PeekValue(0)))
            FailWith(WordsAndArraysMixed, PeekValue(0));
        else
            result = JoinWords(count, [count](unsigned k) { return PeekValue(count - 1 - k); });
    } else {
        result = RunCommands(count);
    }
    // The inputs leave the value stack only now, since the code above reads them there by depth;
    // result has its own root and outlives them.
    for (unsigned k = 0; k < count; ++k)
        PopValue();
    return ErrorCode != 0 ? Nil : TValue(result);
}

}  // namespace kestrando
