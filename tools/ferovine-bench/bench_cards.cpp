#include "bench.h"

namespace bench {

void cardFigures() {}

} // namespace bench
