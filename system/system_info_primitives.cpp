/*
 * Answers queries about system metrics and about what the clipboard holds. A metric is asked for
 * by number or by name, and the number reading is tried first. For the clipboard, the MIME types
 * are first reduced to a vector of distinct formats, which is then turned into a list. Both
 * primitives take or return interpreter values held in local roots.
 */
#include "system/system_info_primitives.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>

#include <string>
#include <vector>

#include "graphics/page_size.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/text_utilities.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "platform/code_page.h"
#include "platform/system_metrics.h"
#include "windows/fonts.h"

namespace kestrando {

namespace {

constexpr int ShownSpeedBar = 40;
constexpr qsizetype FormatNameLimit = 128;
const QString OwnFormatPrefix = QStringLiteral("application/x-kestrando-");

QFontMetrics FixedFontMetrics() { return QFontMetrics(FixedFontFace()); }

// The found flag is separate from the result, so a metric of 0 is not mistaken for an unknown
// name. Names are compared in upper case, which the caller must supply.
int NamedMetric(const std::string& name, bool& known)
{
    known = true;
    if (name == "CXFONT")
        return FixedFontMetrics().horizontalAdvance(QLatin1Char('X'));
    if (name == "CYFONT")
        return FixedFontMetrics().height();
    if (name == "CYSPEEDBAR")
        return SpeedBarHeightHook ? SpeedBarHeightHook() : ShownSpeedBar;
    known = false;
    return 0;
}

// A format once, as a number or a name.
struct TFormat {
    // A standard kind sets Number and leaves Name empty; a format of the program's own does the
    // reverse. Equality compares both fields.
    int Number = 0;
    std::string Name;
    bool operator==(const TFormat&) const = default;
};

std::vector<TFormat> ClipboardFormats()
{
    std::vector<TFormat> formats;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return formats;
    // Types of no known kind are skipped, and a repeated format keeps its first place. For
    // example, image/png, text/plain, image/bmp gives 2, 1.
    for (const QString& type : data->formats()) {
        TFormat format;
        if (type == QLatin1String("text/plain"))
            format.Number = 1;
        else if (type.startsWith(QLatin1String("image/")))
            format.Number = 2;
        else if (type.startsWith(OwnFormatPrefix))
            format.Name = QStringToCodePage(type.mid(OwnFormatPrefix.size()).left(FormatNameLimit));
        else
            continue;
        if (std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);
    }
    return formats;
}

}  // namespace

TValue systemmetrics(uint16_t, uint8_t)
{
    LocalRoot index = PopValue();
    if (!HasWordText(index)) {
        SetError(NotAllowedValue, index);
        return Nil;
    }
    TNumberBuffer number;
    // Both the index and the result are cut to 16 unsigned bits, so a metric of -1 is returned as
    // 65535. A number that is not an integer falls through to the name lookup and is refused
    // there.
    if (WordToNumber(index, number) && number.Kind == kNumberInteger)
        return LongintToAtom(uint16_t(SystemMetric(uint16_t(number.Integer()))));
    bool known = false;
    const int value = NamedMetric(UpCaseText(getstring(index)), known);
    if (!known) {
        SetError(NotAllowedValue, index);
        return Nil;
    }
    return LongintToAtom(value);
}

TValue clipboard(uint16_t, uint8_t)
{
    const std::vector<TFormat> formats = ClipboardFormats();
    LocalRoot result = Nil;
    LocalRoot item;
    // Cons adds at the front, so walking backwards keeps the clipboard's order.
    for (auto format = formats.rbegin(); format != formats.rend(); ++format) {
        item = format->Name.empty() ? LongintToAtom(format->Number) : MakeWord(format->Name);
        result = Cons(0, item, result);
    }
    // Nil is the starting mark of the loop, not a list, so no formats must be turned into
    // EmptyList.
    return result == Nil ? EmptyList : TValue{result};
}

}  // namespace kestrando
