/*
 * Turns what a user typed or picked into text that Logo can read as an input. NormaliseInput
 * handles typed text: the first character and the input kind decide whether it becomes a list or a
 * quoted word or stays as it is, and mismatched brackets clear it. PictureFileText shortens a path
 * before it quotes it, because the folder comparison needs single backslashes and quoting doubles
 * them. The functions change or return only the strings they work on and share no state.
 */
#include "choosers/chosen_text.h"

#include <algorithm>

#include "native/ascii_case.h"

namespace kestrando {

namespace {

bool Balanced(std::string_view text, char open, char close)
{
    return std::count(text.begin(), text.end(), open) == std::count(text.begin(), text.end(), close);
}

// From index from on, a backslash keeps the character after it and every delimiter gets one.
void EscapeFrom(std::string& text, size_t from)
{
    std::string out = text.substr(0, from);
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            out += c;
            out += text[++i];
        } else {
            if (IsChooserDelimiter(static_cast<unsigned char>(c)))
                out += '\\';
            out += c;
        }
    }
    text = std::move(out);
}

bool HasBlankFrom(std::string_view text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == ' ')
            return true;
    }
    return false;
}

void Bracket(std::string& text)
{
    if (!Balanced(text, '[', ']'))
        text.clear();
    else
        text = '[' + text + ']';
}

bool InsideFolder(std::string_view path, std::string_view prefix)
{
    return !prefix.empty() && path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '\\';
}

}  // namespace

bool IsChooserDelimiter(unsigned char c)
{
    // The backslash is not in this set, so callers that must escape it test for it themselves.
    switch (c) {
    case 0:
    case ' ':
    case '"':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '~':
        return true;
    default:
        return false;
    }
}

void NormaliseInput(std::string& text, uint8_t kind)
{
    if (text.empty())
        return;
    if (text.front() == '[' || text.front() == '(') {
        if (!Balanced(text, text.front(), text.front() == '[' ? ']' : ')'))
            text.clear();
        return;
    }
    if (text.front() == ':' && text.size() > 1) {
        EscapeFrom(text, 1);
        return;
    }
    switch (kind) {
    case 5:
    case 8:
    case 10:
        Bracket(text);
        return;
    case 4:
    case 7:
        return;
    // This kind takes a word or a list: ab cd becomes [ab cd], while ab goes on to be quoted as a
    // word.
    case 2:
        if (text.front() != '"' && HasBlankFrom(text, 2)) {
            Bracket(text);
            return;
        }
        break;
    default:
        break;
    }
    // Text that begins with a digit is left as typed, without a quote.
    if (text.front() >= '0' && text.front() <= '9')
        return;
    if (text.front() != '"')
        text.insert(0, 1, '"');
    if (text.size() == 1)
        return;
    // The character after the quote has its own, smaller set of delimiters below, so -5 becomes
    // "-5 with no backslash. When that character is itself a backslash, escaping starts there to
    // keep the pair together.
    EscapeFrom(text, text[1] == '\\' ? 1 : 2);
    if (text[1] == ' ' || text[1] == '[' || text[1] == ']')
        text.insert(1, 1, '\\');
}

void ShortenChosenPath(std::string& path, std::string_view folder, std::string_view extension,
                       std::string_view baseFolder)
{
    const std::string ext = LowerAToZ(extension.substr(0, 4));
    path = LowerAToZ(path);
    const std::string lowFolder = LowerAToZ(folder);
    const std::string base = LowerAToZ(baseFolder);
    if (!ext.empty() && path.ends_with(ext))
        path.resize(path.size() - ext.size());
    // The views point into lowFolder and base, which must stay unchanged while prefix is in use.
    std::string_view prefix = lowFolder.empty() ? std::string_view(base) : std::string_view(lowFolder);
    if (!InsideFolder(path, prefix)) {
        if (lowFolder.empty() || !InsideFolder(path, base))
            return;
        prefix = base;
    }
    // Compares addresses, not text: if both folders have the same name, the path counts as
    // relative to folder and gets no "%". With base c:\logo, c:\logo\pics\a.bmp becomes %pics\a.
    const bool fromBase = prefix.data() == base.data();
    path.erase(0, prefix.size() + 1);
    if (fromBase)
        path.insert(0, 1, '%');
}

std::string EscapeWordText(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\' || IsChooserDelimiter(static_cast<unsigned char>(c)))
            out += '\\';
        out += c;
    }
    return out;
}

std::string EditFileText(std::string_view path) { return QuotedChosenPath(LowerAToZ(path)); }

std::string PictureFileText(std::string_view path, std::string_view projectFolder, std::string_view pictureFolder,
                            std::string_view baseFolder)
{
    if (!path.starts_with('#')) {
        std::string shortened(path);
        ShortenChosenPath(shortened, pictureFolder, ".bmp", baseFolder);
        return QuotedChosenPath(shortened);
    }
    // The number is set aside before shortening, so that the rest starts with the folder name:
    // #3c:\proj\a.lgp with project folder c:\proj gives "#3a. A lone "#" leaves an empty project
    // and comes out as "#.
    size_t digits = 1;
    while (digits < path.size() && path[digits] >= '0' && path[digits] <= '9')
        ++digits;
    std::string project(path.substr(digits));
    ShortenChosenPath(project, projectFolder, ".lgp", baseFolder);
    return QuotedChosenPath(std::string(path.substr(0, digits)) + project);
}

std::string EscapeFaceName(std::string_view face)
{
    std::string out;
    for (const char c : face) {
        // The blank stays bare because it separates the words of the list: A-B C becomes A\-B C.
        if (c != ' ' && IsChooserDelimiter(static_cast<unsigned char>(c)))
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace kestrando
