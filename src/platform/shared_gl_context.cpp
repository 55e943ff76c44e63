#include "platform/shared_gl_context.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's setter of the shared context (exported by Qt GUI, declared only in its private headers);
// Qt itself calls it at start for Qt::AA_ShareOpenGLContexts.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace SharedGlContext {

void ensure()
{
    if (QOpenGLContext::globalShareContext() || !qApp)
        return;
    auto *context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace SharedGlContext
