#include "bench.h"

namespace bench {

void storeFigures() {}

} // namespace bench
