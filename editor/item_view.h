#pragma once

// An item view: a small captioned window in the memory window's container that shows the
// definition of a procedure, the value of a variable or a property list as the printer
// writes them. The text is printed when the view is set up and refreshed, never while painting.

#include "editor/text/item_text.h"
#include "windows/logo_windows.h"

#include <QFont>
#include <QImage>
#include <QScrollArea>

#include <string>
#include <vector>

namespace kestrando {

class TItemView : public TLogoWindow {
    Q_OBJECT
public:
    TItemView(QWidget* container, TItemKind kind, std::string name, const QFont& font);

    // Prints the item again and takes the size of its text.
    void Refresh();
    void SetActive(bool active);
    bool Active() const { return active_; }
    TItemKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The phases of an image variable side by side; null for text.
    const QImage& Phases() const { return phases_; }

    // A press on the view or its caption: the view comes to the front and its entry is
    // selected (with Ctrl, added to the selection).
    std::function<void(TItemView&, bool ctrl)> Pressed;
    std::function<void(TItemView&)> DoubleClicked;
    // Shift and the right button pressed on the view, after Pressed.
    std::function<void(TItemView&)> DragStarted;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int CaptionHeight() const;
    // The phases of the variable's image drawn at set-up and refresh.
    void DrawPhases();

    TItemKind kind_;
    std::string name_;
    QFont font_;
    std::vector<std::string> lines_;
    QImage phases_;
    bool active_ = false;
};

// The scrolling area of the views.
class TItemContainer : public QScrollArea {
    Q_OBJECT
public:
    explicit TItemContainer(QWidget* parent);

    // A new view at the top left, or 2 pixels below the lowest shown view.
    TItemView* CreateView(TItemKind kind, const std::string& name, bool atTop);
    void UpdateRange();
    QWidget* Content() const { return content_; }

private:
    QWidget* content_;
};

}  // namespace kestrando
