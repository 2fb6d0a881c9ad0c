// usage: rtsp_server PORT CODEC FILE [USER PASSWORD]
// Serves the video of a Matroska file as /camera on the loopback address, and prints its port. Port 0 takes any.

#include <gst/rtsp-server/rtsp-server.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/prctl.h>

namespace {

// Access hangs on two halves that meet in the role "viewer": the account's token carries it, and
// the factory grants it the right to see the media and to construct it. A role name changed on one
// side only would shut the account out.
void RequireAccount(GstRTSPServer* server, GstRTSPMediaFactory* factory, const char* user, const char* password)
{
    GstRTSPAuth* auth = gst_rtsp_auth_new();
    gst_rtsp_auth_set_supported_methods(auth, GST_RTSP_AUTH_DIGEST);
    gst_rtsp_auth_add_digest(auth, user, password,
                             gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, "viewer", nullptr));
    gst_rtsp_media_factory_add_role(factory, "viewer", GST_RTSP_PERM_MEDIA_FACTORY_ACCESS, G_TYPE_BOOLEAN, TRUE,
                                    GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, G_TYPE_BOOLEAN, TRUE, nullptr);
    gst_rtsp_server_set_auth(server, auth);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6)
        return 2;
    // The kernel kills this process when the thread that started it ends, so a crashed test leaves
    // no server behind, not even one stopped by SIGSTOP.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    gst_init(nullptr, nullptr);

    const std::string codec = argv[2];
    // For "h264" this gives "h264parse ! rtph264pay". The RTSP server library finds the stream's
    // payloader by the name pay0, so that name must stay.
    const std::string pipeline = "( filesrc location=\"" + std::string(argv[3]) + "\" ! matroskademux ! " + codec +
                                 "parse ! rtp" + codec + "pay name=pay0 pt=96 )";
    GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, pipeline.c_str());

    GstRTSPServer* server = gst_rtsp_server_new();
    gst_rtsp_server_set_address(server, "127.0.0.1");
    gst_rtsp_server_set_service(server, argv[1]);
    if (argc == 6)
        RequireAccount(server, factory, argv[4], argv[5]);
    gst_rtsp_mount_points_add_factory(gst_rtsp_server_get_mount_points(server), "/camera", factory);
    if (gst_rtsp_server_attach(server, nullptr) == 0)
        return 1;

    // Printed only once attached, because a requested port 0 becomes a real number on binding. The
    // flush is needed since output to a pipe is buffered and the parent waits for this line.
    std::printf("%d\n", gst_rtsp_server_get_bound_port(server));
    std::fflush(stdout);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
