// libjpeg's fatal errors turned into a jump back to the caller: its default error handler ends the
// process. The function that calls setjmp on `back` must hold nothing with a destructor between the
// setjmp and the libjpeg calls.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct SJpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;

    // Fills the manager and makes it the struct's error manager; warnings are dropped.
    void Attach(jpeg_common_struct* info)
    {
        info->err = jpeg_std_error(&manager);
        manager.error_exit = [](j_common_ptr failed) {
            std::longjmp(reinterpret_cast<SJpegErrorJump*>(failed->err)->back, 1);
        };
        manager.emit_message = [](j_common_ptr, int) {};
    }
};
