/*
 * Prints a workspace item into a string by redirecting the interpreter's printer. PrintItemText
 * looks up the name, and for the time of the print a channel guard makes the sink the printer's
 * editor output. The sink gathers the characters and measures rows and columns as they pass, so
 * text and view size come from a single print.
 */
#include "editor/text/item_text.h"

#include "interpreter/heap/objects.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/procedure_listing.h"
#include "interpreter/workspace/workspace.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

constexpr uint16_t kNoValueText = 15;
constexpr uint16_t kNoPropertiesText = 16;

// Collects the printed characters and measures the lines.
class TItemTextSink final : public TTextSink {
public:
    explicit TItemTextSink(TItemText& item) : item_(item) { }
    // Rows are counted at CR; LF and other bytes below 32 are kept in the text but take no column.
    // column_ lives across calls, so a line printed in several pieces is measured as one.
    void Write(std::string_view text) override
    {
        for (const char ch : text) {
            const auto byte = static_cast<uint8_t>(ch);
            if (ch == '\r') {
                column_ = 0;
                ++item_.LastRow;
            } else if (byte >= 32) {
                // column_ is the number of characters already on the line, so the 255th one sets
                // Cut. The text itself is still collected in full.
                if (column_ >= ViewLineLimit)
                    item_.Cut = true;
                item_.WidestColumn = std::max(item_.WidestColumn, ++column_);
            }
            item_.Text += ch;
        }
    }

private:
    TItemText& item_;
    int column_ = 0;
};

// The printer's channel and width, for the time of one print.
class TChannelGuard {
public:
    // The guard keeps a plain pointer to the sink in a global, so the sink must outlive it. The
    // column starts at 0 so that wrapping does not depend on what was printed before.
    TChannelGuard(TTextSink& sink, uint16_t width)
        : file_(EditorTextFile), channel_(OutputChannel), width_(PrintWidth), column_(PrintColumn)
    {
        EditorTextFile = &sink;
        OutputChannel = DestinationEditor;
        PrintWidth = width;
        PrintColumn = 0;
    }
    ~TChannelGuard()
    {
        EditorTextFile = file_;
        OutputChannel = channel_;
        PrintWidth = width_;
        PrintColumn = column_;
    }
    TChannelGuard(const TChannelGuard&) = delete;
    TChannelGuard& operator=(const TChannelGuard&) = delete;

private:
    TTextSink* file_;
    uint8_t channel_;
    uint16_t width_;
    uint16_t column_;
};

}  // namespace

TItemText PrintItemText(TItemKind kind, std::string_view name)
{
    TItemText item;
    TItemTextSink sink(item);
    const TValue symbol = FindWord(name);
    switch (kind) {
    case TItemKind::Procedure: {
        // A name without a procedure leaves the text empty, whereas the other two kinds print a
        // message for a missing value.
        TChannelGuard guard(sink, 0);
        if (symbol != Nil && Symbol(symbol).Procedure != Nil)
            PrintProcedureByName(name, FullListing);
        break;
    }
    case TItemKind::Variable: {
        // The line ends this wrapping adds are taken out again by JoinedLines when the text is
        // read back.
        TChannelGuard guard(sink, ValueWrapWidth);
        if (symbol == Nil || Symbol(symbol).Value == Nil) {
            PutOutputCString(MessageText(kNoValueText));
        } else if (IsArray(Symbol(symbol).Value)) {
            // Nothing is printed for an array, so the caller has to look at Picture before it uses
            // the empty text.
            item.Picture = true;
        } else {
            item.NestedArray = ContainsArrayOrImage(Symbol(symbol).Value);
            PrintValue(Symbol(symbol).Value, true);
        }
        break;
    }
    case TItemKind::PropertyList: {
        TChannelGuard guard(sink, ValueWrapWidth);
        if (symbol == Nil || Symbol(symbol).PropertyList == Nil) {
            PutOutputCString(MessageText(kNoPropertiesText));
        } else {
            item.NestedArray = ContainsArrayOrImage(Symbol(symbol).PropertyList);
            PrintPropertyPairs(Symbol(symbol).PropertyList);
        }
        break;
    }
    }
    return item;
}

}  // namespace kestrando
