// Linkage of the toolbox layer's interface: plain C names, exported from the DLL.
#pragma once

#ifdef __cplusplus
#define TB_EXTERN_C extern "C"
#define TB_BEGIN_C extern "C" {
#define TB_END_C }
#else
#define TB_EXTERN_C
#define TB_BEGIN_C
#define TB_END_C
#endif
