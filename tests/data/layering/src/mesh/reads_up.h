// A mesh header that reaches up into the shell: the check must refuse it.
#pragma once

#include "mesh/mesh_store.h"
#include "app/system.h"
