# The engine under Scid's own engine-communication code (Debian package scid), as its analysis
# window drives it: the handshake must settle on UCI, the ucinewgame/isready round must end in
# readyok, and analysis lines must arrive. Scid compares whole lines ("uciok", "readyok"), so
# this holds only with --strict-uci.
#
# usage: tclsh scid_session.tcl ENGINE [ARG...]; exit status 0 when all three happen.
namespace eval uci {}
source /usr/share/scid/tcl/enginecomm.tcl

set engine [lindex $argv 0]
set engine_args [lrange $argv 1 end]
set seen {}

proc finish {status message} {
    if {[info exists ::status]} return
    puts $message
    set ::status $status
}

proc on_message {message} {
    lassign $message kind data
    switch $kind {
        InfoConfig {
            if {[lindex $data 0] ne "uci"} {
                finish 1 "FAIL handshake settled on [lindex $data 0], not uci"
                return
            }
            lappend ::seen uciok
            ::engine::send 1 NewGame [list analysis post_pv]
        }
        InfoReady {
            if {"readyok" in $::seen} return
            lappend ::seen readyok
            ::engine::send 1 Go [list "position startpos moves e2e4" {depth 3}]
        }
        InfoPV {
            finish 0 "ok   Scid session: uciok, readyok and analysis lines"
        }
        InfoDisconnected {
            finish 1 "FAIL engine disconnected after: $::seen"
        }
    }
}

::engine::setLogCmd 1 {} {}
::engine::connect 1 on_message $engine $engine_args
after 15000 {finish 1 "FAIL no analysis within 15 s; seen: $::seen"}
vwait status
::engine::close 1
exit $status
