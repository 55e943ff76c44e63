/*
 * Resolves the pinned certificate file: the explicit path when set, otherwise the named file under
 * the raw assets.
 */
#include "config/app_config.h"

#include "utils/assets.h"

QString AppConfig::pinnedCertificateFile() const
{
    if (!pinnedCertificatePath.isEmpty())
        return pinnedCertificatePath;
    return Assets::path(QStringLiteral("raw/") + pinnedCertificateName);
}
