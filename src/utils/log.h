#pragma once

#include <QLoggingCategory>

// Console lines of the client. Switch them off with QT_LOGGING_RULES="tavlion.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcTavlion)
