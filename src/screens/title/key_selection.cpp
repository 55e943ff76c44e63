#include "screens/title/key_selection.h"

#include <QTimer>

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace KeySelection {

namespace {

class Follower : public QObject
{
public:
    Follower(QWidget *element, QString key, Select select)
        : QObject(element), m_key(std::move(key)), m_select(std::move(select))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && m_select)
            m_select(m_key);
        return false;
    }

private:
    QString m_key;
    Select m_select;
};

} // namespace

void follow(QWidget *element, const QString &key, Select select)
{
    element->installEventFilter(new Follower(element, key, std::move(select)));
}

} // namespace KeySelection

void KeySelection::focusAfterShow(QWidget *page, QPointer<QWidget> &pending)
{
    // The timer ends with the page, and with it the member `pending`.
    QTimer::singleShot(0, page, [page, &pending] {
        if (!pending || !page->isVisible())
            return;
        pending->setFocus(Qt::OtherFocusReason);
        pending = nullptr;
    });
}
