a.KHPN
a.KBDR
a.KHFD
