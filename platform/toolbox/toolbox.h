// The toolbox layer ZTTOOLS: Macintosh-style memory, resource, text, time, numeric,
// menu, font and styled-text routines, drawing ports and windows, and the program's
// start-up services.
#pragma once

#include "tb_types.h"
#include "tb_memory.h"
#include "tb_text.h"
#include "tb_numbers.h"
#include "tb_time.h"
#include "tb_resources.h"
#include "tb_menus.h"
#include "tb_fonts.h"
#include "tb_styles.h"
#include "tb_system.h"
#include "tb_profile.h"
#include "tb_regions.h"
#include "tb_ports.h"
#include "tb_winui.h"
#include "tb_desktop.h"
#include "tb_window_record.h"
#include "tb_controls.h"
#include "tb_windows.h"
#include "tb_events.h"
#include "tb_fixed.h"
#include "tb_startup.h"
#include "tb_identity.h"
#include "tb_splash.h"
#include "tb_profile_shared.h"
