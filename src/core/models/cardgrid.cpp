#include "lottocard.h"
