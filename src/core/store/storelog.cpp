/*
 * Defines the logging category object that the header only declares.
 */
#include "storelog.h"

namespace ferovine {

Q_LOGGING_CATEGORY(lcStore, "ferovine.store")

} // namespace ferovine
