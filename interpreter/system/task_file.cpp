/*
 * Turns the bytes of a task file into display lines. TaskFileLines splits the bytes,
 * ParseTaskHeader reads the window settings and title from one line, and LayoutTaskBody wraps the
 * lines from firstBodyLine on to a width. The wrapping goes through TWrapper, which gathers words
 * in a pending line and gives each finished line its row. Pictures take as many rows as the
 * caller's measure says, so the rows of later lines depend on it.
 */
#include "interpreter/system/task_file.h"

#include <algorithm>

namespace kestrando {

namespace {

constexpr size_t HeaderLimit = 253;
constexpr size_t PictureNameLimit = 80;
constexpr int NumberLimit = 0xFFFF;
constexpr char EndOfText = 26;
constexpr char UnbrokenBlank = '@';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits at blanks only, so a tab stays inside its word. Runs of blanks give no empty words, which
// lets callers read the first character of a word unchecked.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The picture named after the "#" or "$" of a display line; the rest of the
// line holds the phase numbers.
TTaskLine PictureLine(const std::string& text, int row)
{
    TTaskLine line;
    line.Row = row;
    line.Kind = text[0] == '#' ? TTaskLine::TKind::Bitmap : TTaskLine::TKind::Phases;
    const size_t end = std::min(text.find_first_of(" \t,", 1), text.size());
    line.FileName = text.substr(1, end - 1);
    // A name over the limit is dropped whole, not cut, so the line keeps its kind but has an empty
    // file name.
    if (line.FileName.size() > PictureNameLimit)
        line.FileName.clear();
    if (line.Kind == TTaskLine::TKind::Phases) {
        int* numbers[] = {&line.FirstPhase, &line.PhaseCount, &line.Gap};
        size_t at = end;
        for (int* n : numbers) {
            // Blanks and at most one comma may stand before a number. "$cat 2,5,1" gives first 2,
            // count 5 and gap 1; in "$cat 2,,1" the second comma ends the reading, so count and
            // gap keep their defaults.
            bool comma = false;
            while (at < text.size() && (text[at] == ' ' || (text[at] == ',' && !comma))) {
                comma = comma || text[at] == ',';
                ++at;
            }
            if (at >= text.size() || !IsDigit(text[at]))
                break;
            int value = 0;
            // Limiting the value at each digit keeps it at 65535 or less, so the next
            // multiplication cannot overflow however long the number is.
            for (; at < text.size() && IsDigit(text[at]); ++at)
                value = std::min(NumberLimit, value * 10 + (text[at] - '0'));
            *n = value;
        }
    }
    return line;
}

// Fills display lines word by word; a word longer than a line is split.
class TWrapper {
public:
    // The measure is kept by reference and must outlive the wrapper. columns must be at least 1,
    // or AddWord would loop forever on a word.
    TWrapper(size_t columns, const std::function<int(const TTaskLine&)>& pictureRows)
        : columns_(columns), pictureRows_(pictureRows)
    {
    }

    void AddWord(std::string word)
    {
        // Cuts full lines off the front until the rest fits. With 10 columns, a word of 25
        // characters gives lines of 10 and 10 and leaves 5 pending for the next word to join.
        while (word.size() > columns_) {
            Flush();
            line_ = word.substr(0, columns_);
            word.erase(0, columns_);
        }
        if (!line_.empty() && line_.size() + 1 + word.size() > columns_)
            Flush();
        if (!line_.empty())
            line_ += ' ';
        line_ += word;
    }

    // A line of the file that names a picture is a display line of its own.
    void AddPictureLine(std::string_view text)
    {
        Flush();
        Emit(std::string(text));
    }

    // An empty line of the file ends the paragraph and shows as an empty line.
    void AddEmptyLine()
    {
        Flush();
        Emit("");
    }

    // Ends the last paragraph and hands over the lines, so it has to be the final call.
    std::vector<TTaskLine> Take()
    {
        Flush();
        return std::move(lines_);
    }

private:
    void Flush()
    {
        if (!line_.empty())
            Emit(std::move(line_));
        // A moved-from string has no specified content, so it is cleared before new words are
        // added.
        line_.clear();
    }

    void Emit(std::string text)
    {
        if (!text.empty() && (text[0] == '#' || text[0] == '$')) {
            TTaskLine picture = PictureLine(text, row_);
            // The measure sees the picture's name, phases and row already filled in. Taking at
            // least one row keeps the row numbers rising.
            picture.Rows = std::max(1, pictureRows_(picture));
            row_ += picture.Rows;
            lines_.push_back(std::move(picture));
            return;
        }
        // The blanks are put in only after wrapping, so words joined by "@" have counted as one
        // and stay on the same line.
        std::replace(text.begin(), text.end(), UnbrokenBlank, ' ');
        TTaskLine line;
        line.Text = std::move(text);
        line.Row = row_;
        lines_.push_back(std::move(line));
        ++row_;
    }

    size_t columns_;
    const std::function<int(const TTaskLine&)>& pictureRows_;
    std::string line_;
    std::vector<TTaskLine> lines_;
    int row_ = 0;
};

}  // namespace

std::vector<std::string> TaskFileLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    // Tells whether characters have come since the last line end. "a" CR LF gives one line,
    // without an extra empty one, while a last line that lacks its CR LF is still kept.
    bool open = false;
    for (size_t i = 0; i < bytes.size() && bytes[i] != EndOfText; ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            open = false;
            ++i;
        } else if (c != '\0') {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(std::move(line));
    return lines;
}

TTaskHeader ParseTaskHeader(std::string_view line)
{
    // The cut comes before the parsing, so it limits flags, numbers and title together.
    line = line.substr(0, HeaderLimit);
    TTaskHeader header;
    size_t at = 0;
    if (!line.empty() && line[0] == '#') {
        at = 1;
        if (at < line.size() && line[at] == '!') {
            header.NoSizingFrame = true;
            ++at;
        }
        if (at < line.size() && line[at] == '%') {
            header.NotMovable = true;
            ++at;
        }
        // A number may be left out between commas: "#!60,20,,5 Notes" sets the frame flag, 60
        // columns, 20 lines and y 5, leaves x unset and gives the title "Notes".
        std::optional<int>* numbers[] = {&header.Columns, &header.Lines, &header.X, &header.Y};
        for (size_t n = 0; n < std::size(numbers); ++n) {
            if (at < line.size() && IsDigit(line[at])) {
                int value = 0;
                for (; at < line.size() && IsDigit(line[at]); ++at)
                    value = std::min(NumberLimit, value * 10 + (line[at] - '0'));
                *numbers[n] = value;
            }
            // A comma after the fourth number is not consumed and becomes part of the title.
            if (at >= line.size() || line[at] != ',' || n + 1 == std::size(numbers))
                break;
            ++at;
        }
    }
    while (at < line.size() && line[at] == ' ')
        ++at;
    header.Title = std::string(line.substr(at));
    return header;
}

std::vector<TTaskLine> LayoutTaskBody(const std::vector<std::string>& lines, size_t firstBodyLine, int columns,
                                      const std::function<int(const TTaskLine&)>& pictureRows)
{
    // Raising columns to 1 before the cast keeps a negative width from turning into a huge
    // unsigned one.
    const size_t width = std::clamp<size_t>(size_t(std::max(columns, 1)), 1, MaxTaskColumns);
    TWrapper wrapper(width, pictureRows);
    for (size_t i = firstBodyLine; i < lines.size(); ++i) {
        const std::vector<std::string> words = Words(lines[i]);
        if (words.empty()) {
            wrapper.AddEmptyLine();
            continue;
        }
        if (words[0][0] == '#' || words[0][0] == '$') {
            // The line is passed on from its marker, with its inner spacing as written. Text lines
            // instead go in word by word, so neighbouring lines flow into one paragraph.
            wrapper.AddPictureLine(std::string_view(lines[i]).substr(lines[i].find(words[0][0])));
            continue;
        }
        for (const std::string& word : words)
            wrapper.AddWord(word);
    }
    return wrapper.Take();
}

int TaskLineCount(const std::vector<TTaskLine>& layout)
{
    // Rows only rise, so the last entry marks the end: a picture of 4 rows at row 2 gives 6.
    return layout.empty() ? 0 : layout.back().Row + layout.back().Rows;
}

}  // namespace kestrando
