// A folder without a layer.
#pragma once
