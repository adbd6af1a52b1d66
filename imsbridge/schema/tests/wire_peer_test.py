#!/usr/bin/env python3
"""An independent peer for the control-socket schema: Debian's Python protobuf runtime, with classes
generated from the same imsCommonStruc.proto, must decode what the C++ side encodes and the other
way round. The samples below are written out again here, by hand, with the contents of
peer_samples.cpp: a sample per area of the schema (envelopes, shared messages, configuration, user
agent, registration, calls, conference, messaging, presence, content sharing, responses and every
notification group).

Usage: wire_peer_test.py PEER_TOOL PYTHON_MODULE_DIR
Exits 77 (a skip for ctest) when Debian's python3-protobuf is not installed.
"""
import os
import subprocess
import sys
import tempfile
import unittest

try:
    import google.protobuf  # noqa: F401
except ImportError:
    print('python3-protobuf is not installed: no independent peer to test against')
    sys.exit(77)

p = None  # the generated module, imported in main()


def request_make_call():
    m = p.Request(reqid=p.REQ_MAKE_CALL)
    call = m.request_make_call
    call.handle = 7
    call.peeruri = 'tel:+15551234'
    call.call_type = p.CALL_TYPE_1
    call.codec = p.CODEC_TYPE_2
    call.mode = -1
    call.ecscf_list.extend(['a', 'b'])
    fill_additional_contents(call.additional_contents)
    call.dialed_number = '5551234'
    call.additional_sip_headers.pair.add(key='X-A', value='1')
    call.additional_sip_headers.pair.add(key='X-A', value='2')
    call.alert_info = '<urn:alert:service:call-waiting>'
    return m


def fill_additional_contents(contents):
    contents.mime_type = 'application/sdp'
    contents.contents = 'v=0'
    contents.raw_contents = b'\x00\xff'


def request_common_config():
    m = p.Request(reqid=p.REQ_UPDATE_COMMON_CONFIG)
    config = m.request_update_common_config
    config.ss_config.call_waiting = False
    config.ss_config.media_type = 3
    config.ss_config.support_simservs_retry = True
    config.ss_config.rule_id.add(key='cfu', value='rule-1')
    config.rcs_config.rcs_ft_chunk_size = 65536
    config.rcs_config.is_conf_subscribe_enabled = False
    config.rcs_config.downloads_path = '/sdcard/Download'
    return m


def request_ua_creation():
    m = p.Request(reqid=p.REQ_UA_CREATION)
    ua = m.request_ua_creation
    ua.interface = 'rmnet0'
    ua.impu = 'sip:alice@example.org'
    ua.q_param = 1
    ua.is_ipsec = True
    ua.session_expires = -1
    ua.minse = 1800
    ua.mno = p.MNO_105
    ua.feature_tag_list.extend([p.FEATURE_TAG_34, p.FEATURE_TAG_0])
    ua.media_config.local_send_strengthtag = p.STRENGTH_TAG_1
    ua.media_config.h264_cifl_payload = 97
    ua.hostname = 'pcscf.example.org'
    return m


def request_registration():
    m = p.Request(reqid=p.REQ_REGISTRATION)
    reg = m.request_registration
    reg.handle = 3
    reg.pcscf_addr_list.append('10.0.0.1')
    reg.pcscf_port = 5060
    reg.reg_exp = 600000
    reg.feature_tag_list.extend([p.FEATURE_TAG_3, p.FEATURE_TAG_1, p.FEATURE_TAG_3])
    reg.is_explicit_deregi = False
    return m


def request_conf_call():
    m = p.Request(reqid=p.REQ_EXTEND_TO_CONFERENCE)
    conf = m.request_make_conf_call
    conf.handle = 1
    conf.confuri = 'sip:conf@example.org'
    conf.call_type = p.CALL_TYPE_0
    conf.conf_type = p.CONF_TYPE_2
    conf.event_subscribe = 'conference'
    conf.dialog_type = ''
    conf.session_id.extend([-1, 2])
    conf.participants.append('tel:+1555')
    conf.referuri_type = 'tel'
    conf.referuri_asserted = 'sip:alice@example.org'
    conf.use_anonymous_update = 'false'
    return m


def request_accept_ft():
    m = p.Request(reqid=p.REQ_FT_ACCEPT_SESSION)
    ft = m.request_accept_ft_session
    ft.session_handle = 9
    ft.start = 0
    ft.end = 1 << 32
    ft.file_path = '/sdcard/f'
    ft.user_alias = 'me'
    return m


def request_send_slm():
    m = p.Request(reqid=p.REQ_IM_SEND_SLM_MESSAGE)
    slm = m.request_send_im_slm_message
    slm.registration_handle = 2
    slm.session_data.session_handle = 11
    slm.session_data.receivers.append('sip:bob@example.org')
    message = slm.message_param
    message.body = 'hello'
    message.content_type = 'text/plain'
    message.imdn.message_id = 'm1'
    message.imdn.noti.extend([p.NOTIFICATION_STATUS_0, p.NOTIFICATION_STATUS_1])
    message.imdn.rec_route.add(uri='sip:relay@example.org')
    ns = message.cpim_namespaces.add(name='maap', uri='<http://example.org/maap>')
    ns.headers.add(key='Traffic-Type')
    slm.participant.add(uri='sip:bob@example.org')
    slm.participant.add(uri='sip:eve@example.org', copy_control=p.Participant.BCC)
    slm.report_data.spam_from = 'sip:spam@example.org'
    return m


def request_presence_publish():
    m = p.Request(reqid=p.REQ_PRESENCE_PUBLISH)
    publish = m.request_presence_publish
    publish.handle = 1
    publish.expire_time = 3600
    tuple_ = publish.service_tuples.add()
    tuple_.service_id = 'org.3gpp.urn:urn-7:3gpp-service.ims.icsi.mmtel'
    tuple_.status.basic = 'open'
    extension = tuple_.extensions.add(name='caps')
    extension.attributes.add(name='audio', value='true')
    extension.elements.add(name='video', value='false')
    publish.e_tag = 'abc'
    return m


def request_vsh_start():
    m = p.Request(reqid=p.REQ_VSH_START_SESSION)
    vsh = m.request_vsh_start_session
    vsh.registration_handle = 4
    vsh.remote_uri = 'tel:+15550000'
    vsh.size = 0
    return m


def response_ss_div_info():
    m = p.Response(resid=p.REQ_SS_GET_DIV_INFO)
    div = m.response_ss_divinfo
    div.service_activation = True
    div.no_reply_timer = 20
    div.rule_id = 'r'
    div.cf_type = 1
    div.ss_status.extend([True, False])
    div.fwd_elm.append(p.SS_FORWARD_TO_2)
    div.target.append('tel:1')
    div.media_type.extend([p.MEDIA_0, p.MEDIA_5])
    div.error = 0
    return m


def response_xdm():
    m = p.Response(resid=p.REQ_XDM_FETCH_DOCUMENT)
    xdm = m.xdm_general_response
    xdm.rid = 5
    xdm.success = True
    xdm.status_code = -1
    xdm.result.add(key='etag', value='"1"')
    return m


def notify_call_status():
    m = p.Notify(notifyid=p.NOTI_CALL_STATUS)
    status = m.call_status
    status.handle = 1
    status.session = 2
    status.call_type = p.CALL_TYPE_3
    status.state = p.CALL_STATE_19
    fill_additional_contents(status.additional_contents)
    status.is_focus = True
    status.cvo_enabled = False
    return m


def notify_rtp_loss():
    m = p.Notify(notifyid=p.NOTI_RTP_LOSS_RATE_NOTI)
    m.rtp_loss_rate_noti.interval = 5
    m.rtp_loss_rate_noti.lossrate = 0.25
    m.rtp_loss_rate_noti.jitter = 12.5
    return m


def notify_registration():
    m = p.Notify(notifyid=p.NOTI_REGISTRATION_STATUS_10023)
    reg = m.registration_status
    reg.handle = -5
    reg.regi_type = p.REGI_TYPE_1
    reg.service_list.append('mmtel')
    reg.resp_code = -1
    m.x509_cert_verify_request.cert.extend([b'\x00\x01\x02', b''])
    m.x509_cert_verify_request.key_exchange_algo = 'RSA'
    return m


def notify_im_invited():
    m = p.Notify(notifyid=p.NOTI_IM_SESSION_INVITED)
    invited = m.im_session_invited
    invited.session.base_session_data.session_handle = 1
    invited.session.base_session_data.receivers.extend(['a', 'b'])
    invited.session.accept_types.append('text/plain')
    invited.message_param.body = 'hi'
    invited.message_param.content_type = 'text/plain'
    invited.is_deferred = True
    return m


def notify_group_chat():
    m = p.Notify(notifyid=p.NOTI_GROUP_CHAT_INFO_UPDATED)
    group = m.group_chat_info_updated
    group.uri = 'sip:group@example.org'
    group.info.session_id = 8
    group.info.state = 'full'
    group.info.max_user_cnt = 100
    user = group.info.users.add(entity='sip:carol@example.org', state='connected')
    user.endpoint.entity = 'sip:carol@example.org'
    user.endpoint.status = 'connected'
    user.endpoint.joininginfo.when = '2026-01-01T00:00:00Z'
    m.session_closed.im_error.error_type = p.ImError.MSRP_ERROR
    m.session_closed.im_error.error_code = -408
    m.session_closed.session_handle = 3
    return m


def notify_presence():
    m = p.Notify(notifyid=p.NOTI_NEW_PRESENCE_INFO)
    presence = m.new_presence_info
    presence.handle = 1
    presence.subscription_id = 'sub-1'
    contact = presence.contact_info.add(uri='tel:+1555', subscription_state='active')
    service = contact.service_status.add(service_id='chat', version='1.0', status='open')
    service.media_capabilities.append('audio')
    options = m.options_received_info
    options.session_id = 4
    options.remote_uri = 'tel:+1666'
    options.is_response = True
    options.success = False
    options.reason = p.Notify.OptionsReceivedInfo.USER_NOT_REGISTERED
    options.tags.extend([p.FEATURE_TAG_1, p.FEATURE_TAG_34])
    return m


def notify_xdm():
    m = p.Notify(notifyid=p.NOTI_XDM_STORE_GBA_DATA)
    gba = m.xdm_store_gba_data
    gba.rid = 6
    gba.nonce = 'n'
    gba.hex_protocol_id = b'\x01\x00\x02'
    download = m.contact_download_notify
    download.rid = 6
    contact = download.contacts.add(contact_id='c1')
    contact.contact_names.add(given_name='Ada')
    contact.contact_numbers.add(number='+15551234')
    return m


SAMPLES = [request_make_call, request_common_config, request_ua_creation, request_registration,
           request_conf_call, request_accept_ft, request_send_slm, request_presence_publish,
           request_vsh_start, response_ss_div_info, response_xdm, notify_call_status,
           notify_rtp_loss, notify_registration, notify_im_invited, notify_group_chat,
           notify_presence, notify_xdm]


class WirePeerTest(unittest.TestCase):
    tool = None

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def path(self, name, side):
        return os.path.join(self.dir.name, f'{name}.{side}.bin')

    def test_both_sides_have_the_same_samples(self):
        listed = subprocess.run([self.tool, 'list'], check=True, capture_output=True, text=True)
        self.assertEqual(listed.stdout.split(), [s.__name__ for s in SAMPLES])

    def test_python_decodes_what_cpp_encodes(self):
        subprocess.run([self.tool, 'encode', self.dir.name], check=True)
        for build in SAMPLES:
            with self.subTest(sample=build.__name__):
                expected = build()
                with open(self.path(build.__name__, 'cpp'), 'rb') as f:
                    encoded = f.read()
                decoded = type(expected)()
                decoded.MergeFromString(encoded)  # merging never insists on required fields
                self.assertEqual(decoded, expected)
                # Both runtimes write fields in number order, so the bytes agree too.
                self.assertEqual(expected.SerializePartialToString().hex(' '), encoded.hex(' '))

    def test_cpp_decodes_what_python_encodes(self):
        for build in SAMPLES:
            with open(self.path(build.__name__, 'py'), 'wb') as f:
                f.write(build().SerializePartialToString())
        decoded = subprocess.run([self.tool, 'decode', self.dir.name], capture_output=True,
                                 text=True)
        self.assertEqual(decoded.returncode, 0, decoded.stdout + decoded.stderr)


def main():
    global p
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    WirePeerTest.tool = sys.argv[1]
    sys.path.insert(0, sys.argv[2])
    import imsCommonStruc_pb2
    p = imsCommonStruc_pb2
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == '__main__':
    main()
