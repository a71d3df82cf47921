/*
 * Joins the three version constants with dots, here giving "3.0.2".
 */
#include "core/version.h"

namespace vapomir {

std::string version_text()
{
    return std::to_string(version_major) + "." + std::to_string(version_minor) + "." +
           std::to_string(version_revision);
}

} // namespace vapomir
