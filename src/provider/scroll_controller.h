#pragma once

#include <QObject>

// A scroll position that outlives the view showing it: the home page's banner strip is rebuilt
// often, and the strip must come back where the user left it.
class ScrollController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    int offset() const { return m_offset; }
    void setOffset(int offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        Q_EMIT offsetChanged(offset);
    }

Q_SIGNALS:
    void offsetChanged(int offset);

private:
    int m_offset = 0;
};
