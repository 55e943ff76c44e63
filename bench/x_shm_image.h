#pragma once
// An image in memory shared with the X server (MIT-SHM), so reading a window or a region of the
// screen costs no copy through the socket; shared by the benchmarks that watch the screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace xshm {

// A `width` x `height` image of `visual` and `depth` attached to the server through `shm`; null
// when the server or the system refuses. The segment goes once both sides detach.
inline XImage *createImage(Display *dpy, Visual *visual, int depth, int width, int height, XShmSegmentInfo *shm)
{
    XImage *image = XShmCreateImage(dpy, visual, unsigned(depth), ZPixmap, nullptr, shm, unsigned(width),
                                    unsigned(height));
    if (!image)
        return nullptr;
    shm->shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
    if (shm->shmid < 0)
        return nullptr;
    shm->shmaddr = image->data = static_cast<char *>(shmat(shm->shmid, nullptr, 0));
    shm->readOnly = False;
    XShmAttach(dpy, shm);
    XSync(dpy, False);
    shmctl(shm->shmid, IPC_RMID, nullptr);
    return image;
}

// Detaches and frees what createImage() made.
inline void destroyImage(Display *dpy, XImage *image, XShmSegmentInfo *shm)
{
    XShmDetach(dpy, shm);
    XDestroyImage(image); // frees nothing of the segment's memory itself
    shmdt(shm->shmaddr);
}

} // namespace xshm
