#include "lottocard.h"
#include "game.h"
