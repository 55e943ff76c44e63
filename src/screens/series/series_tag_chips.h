#pragma once

// The tag chips of the series page's details panel and the keys that move between them.

#include "screens/title/details_panel.h"
#include "utils/app_colors.h"
#include "utils/theme.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QMouseEvent>

#include <functional>

// A tag of the details panel: " " and the tag's name, in the accent colour and larger while it
// is the selection. Select, Enter and a click open the tag's series.
class TagChip : public RemoteFocusContainer
{
public:
    TagChip(const QString &name, QWidget *parent) : RemoteFocusContainer(new QLabel(QStringLiteral(" ") + name), parent)
    {
        setObjectName(QStringLiteral("tagChip"));
        setCursor(Qt::PointingHandCursor);
        // Left, Right and Up move between the chips and back to the text (see TagKeys).
        setProperty(DirectionalFocus::kHandlesArrowsProperty, true);
        auto *label = static_cast<QLabel *>(child());
        label->setTextFormat(Qt::PlainText);
        setHighlighted(false);
    }

    std::function<void()> clicked;

    void setHighlighted(bool on)
    {
        auto *label = static_cast<QLabel *>(child());
        QFont f = Themes::current().textTheme.bodyMedium.font;
        if (on)
            f.setPixelSize(qRound(qMax(1, f.pixelSize()) * 1.3));
        label->setFont(f);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, on ? AppColors::accent : QColor(Qt::white));
        label->setPalette(pal);
        m_highlighted = on;
    }
    bool isHighlighted() const { return m_highlighted; }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (clicked && rect().contains(event->position().toPoint()))
            clicked();
    }

private:
    bool m_highlighted = false;
};

// The keys of the details panel around its tag chips: Down at the end of the text reaches the
// first chip; on a chip Left and Right move to its neighbours (past either end they close the
// panel as they do on the text) and Up goes back to the text.
class TagKeys : public QObject
{
public:
    TagKeys(DetailsPanel *panel, QList<TagChip *> chips) : QObject(panel), m_panel(panel), m_chips(std::move(chips)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DetailsPanel *m_panel;
    QList<TagChip *> m_chips;
};
